#include "src/moves/replay.h"

namespace moves {

// Catalogues of earlier releases, newest first. When a release changes entries of the catalogue,
// add the catalogue it replaces here: its version (a replay's "catalogue") and each changed entry as
// `linkloop-tool levels dump --file OLD.json` wrote it, and add the same entries to every older
// record whose level is not listed there yet. The replay check rebuilds each version from the
// entries that this build holds and these, so a record that misses an entry matches nothing.
const std::vector<EarlierCatalogue>& EarlierCatalogues() {
    static const std::vector<EarlierCatalogue> earlier = {
        {"9a55fe47e5b78c99",
         {
             {106,
              R"({"level":106,"moves":25,"cols":8,"rows":8,"colours":[0,1,2,3,4],"goals":[[6,3],[9,20]],"boxes":[[],[],[],[],[],[]],"eggs":[],"balloons":[48,51,54],"grass":[10,12,14,17,19,21,24,26,28,30,33,35,37,39,42,44,46,49,51,53],"jugs":[],"letterBoxes":[]})"},
             {124,
              R"({"level":124,"moves":40,"cols":8,"rows":9,"colours":[0,1,2,3,4],"goals":[[5,100],[6,6],[9,26],[11,13]],"boxes":[[],[],[],[],[],[]],"eggs":[],"balloons":[58,59,60,61,67,68],"grass":[1,4,7,9,12,15,17,20,23,25,28,31,33,36,39,41,44,47,49,52,55,57,60,63,65,68,71],"jugs":[],"letterBoxes":[0,7]})"},
             {128,
              R"({"level":128,"moves":32,"cols":6,"rows":8,"colours":[0,1,2,3,4],"goals":[[1,26],[4,26],[7,4],[10,4],[9,12]],"boxes":[[24,26,27,29],[],[],[],[],[]],"eggs":[],"balloons":[],"grass":[0,1,2,3,4,5,6,7,8,9,10,11],"jugs":[14,15,20,21],"letterBoxes":[]})"},
             {141,
              R"({"level":141,"moves":23,"cols":7,"rows":8,"colours":[3,1,2,0],"goals":[[5,100],[7,6],[10,4],[9,16]],"boxes":[[],[32,33],[],[24,29,30,31,38],[],[]],"eggs":[],"balloons":[],"grass":[1,4,8,11,15,18,22,25,29,32,36,39,43,46,50,53],"jugs":[28,36,44,45],"letterBoxes":[]})"},
             {183,
              R"({"level":183,"moves":41,"cols":8,"rows":8,"colours":[2,0,4,3,1],"goals":[[5,95],[7,6],[9,20],[11,11]],"boxes":[[],[],[1,6,9,14,17,22],[],[],[]],"eggs":[],"balloons":[],"grass":[1,4,7,9,12,15,17,20,23,25,28,31,33,36,39,41,44,47,49,52,55,57,60,63],"jugs":[],"letterBoxes":[56,63]})"},
             {205,
              R"({"level":205,"moves":44,"cols":7,"rows":7,"colours":[0,1,2,3,4],"goals":[[0,21],[3,17],[7,10],[9,18],[11,24]],"boxes":[[8,9,10,36,37,38],[11,12,39,40],[],[],[],[]],"eggs":[],"balloons":[],"grass":[0,7,8,14,15,16,22,23,24,30,31,32,38,39,40,46,47,48],"jugs":[],"letterBoxes":[1,2,4,5]})"},
             {210,
              R"({"level":210,"moves":50,"cols":8,"rows":9,"colours":[2,0,1,4,3],"goals":[[0,21],[3,21],[7,10],[9,21],[11,15]],"boxes":[[66,67],[68,69],[64,65],[56,63],[70,71],[]],"eggs":[],"balloons":[],"grass":[24,31,32,33,38,39,40,47,48,55,56,57,58,59,60,61,62,63,64,65,66,67,68,69,70,71],"jugs":[],"letterBoxes":[32,39]})"},
         }},
    };
    return earlier;
}

}  // namespace moves
