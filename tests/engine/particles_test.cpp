/*
 * Takes particle definitions from file text to particles in flight. The parsing tests only read
 * the returned definition and the error text; the fixture tests add a system to the running scene,
 * step it at 60 frames a second and compare live counts and world positions with numbers worked
 * out from rate, life and speed. The scene owns each node and the tests keep plain pointers, so a
 * system that removes itself must not be touched afterwards. The last tests cover motion streaks
 * and the seeded generators, where particle looks must not disturb the shared random sequence.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/actions.h"
#include "engine/layer.h"
#include "engine/motion_streak.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine_fixture.h"

using namespace engine;
using engine_test::EngineTest;
using engine_test::LogLinesContaining;

namespace {

// The body goes in unescaped as the dict's content, so a case can be well-formed XML and still
// break the key and value rules. Cases about the XML, plist or dict level bypass this and write
// their own text.
std::string Plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + body +
           "</dict></plist>";
}

TEST(ParticleFile, ReadsKnownKeysAndKeepsDefaultsForTheRest) {
    // Starts non-empty to show that a successful read clears the error rather than leaving it as
    // it was.
    std::string error = "unset";
    const ParticleDefinition d = ReadParticleFile(LINKLOOP_TEST_FIXTURES "/engine/spark.plist", &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(d.capacity, 20);
    EXPECT_FLOAT_EQ(d.emitSeconds, 0.5f);
    // The fallback of capacity / lifeSeconds would give 20 / 0.25 = 80 here, so 40 shows that it
    // was not used.
    EXPECT_FLOAT_EQ(d.EffectiveRate(), 40);
    EXPECT_FLOAT_EQ(d.lifeSeconds, 0.25f);
    EXPECT_FLOAT_EQ(d.directionDegrees, 0);
    EXPECT_FLOAT_EQ(d.gravityY, -50);
    EXPECT_FLOAT_EQ(d.sizeEnd, 4);
    EXPECT_FLOAT_EQ(d.colourStart.g, 0.5f);
    EXPECT_FLOAT_EQ(d.colourEnd.a, 0);
    EXPECT_TRUE(d.additive);
    EXPECT_TRUE(d.relative);
    EXPECT_EQ(d.texture, "green_16.png");
    // Not in the file: defaults.
    EXPECT_FLOAT_EQ(d.speedSpread, 0);
    EXPECT_FLOAT_EQ(d.tangentialAccel, 0);
    EXPECT_TRUE(d.autoRemove);

    // An empty dict is valid: it yields a working system of 100 particles, unlike the malformed
    // texts below, which yield a capacity of 0.
    const ParticleDefinition empty = ParseParticleText(Plist(""), &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(empty.capacity, 100);
    EXPECT_FLOAT_EQ(empty.EffectiveRate(), 100);  // capacity / lifeSeconds
    EXPECT_FLOAT_EQ(empty.sizeStart, 32);
    EXPECT_FLOAT_EQ(empty.directionDegrees, 90);
    EXPECT_FALSE(empty.relative);
    EXPECT_FLOAT_EQ(empty.colourEnd.a, 0);
}

TEST(ParticleFile, MalformedFilesGiveAnEmptySystemAndSayWhy) {
    struct Case {
        const char* name;
        std::string text;
        // A piece of text the error must contain, so that each case fails for its own reason and
        // not for some other one.
        const char* mentions;
    };
    const Case cases[] = {
        {"not XML", "<plist><dict><key>speed</key>", "XML"},
        {"no plist", "<?xml version=\"1.0\"?><dict/>", "plist"},
        {"no dict", "<plist version=\"1.0\"><array/></plist>", "dict"},
        {"key without value", Plist("<key>speed</key>"), "speed"},
        {"number as text", Plist("<key>speed</key><real>fast</real>"), "speed"},
        {"number as string element", Plist("<key>capacity</key><string>10</string>"), "capacity"},
        {"three colour numbers", Plist("<key>colourStart</key><string>1 1 1</string>"), "colourStart"},
        {"bool as integer", Plist("<key>additive</key><integer>1</integer>"), "additive"},
        {"unknown position type", Plist("<key>positionType</key><string>grouped</string>"), "positionType"},
        {"value where a key belongs", Plist("<real>3</real>"), "key"},
        {"negative capacity", Plist("<key>capacity</key><integer>-5</integer>"), "capacity"},
        {"rate beyond reason", Plist("<key>ratePerSecond</key><real>1e30</real>"), "ratePerSecond is 1e30"},
        {"life too short to see", Plist("<key>lifeSeconds</key><real>1e-30</real>"),
         "between 0.001 and 3600"},
        {"size no picture can have", Plist("<key>sizeStart</key><real>1e9</real>"), "sizeStart"},
        {"speed not a number", Plist("<key>speed</key><real>nan</real>"), "speed"},
        {"colour above one", Plist("<key>colourEnd</key><string>1 1 2 1</string>"), "colourEnd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Only the capacity and the error are checked after a failure; the other fields of the
        // definition are left open.
        const ParticleDefinition d = ParseParticleText(c.text, &error);
        EXPECT_EQ(d.capacity, 0);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    std::string error;
    // A file that cannot be read follows the same contract as bad text: capacity 0 and a non-empty
    // error.
    EXPECT_EQ(ReadParticleFile(LINKLOOP_TEST_FIXTURES "/engine/absent.plist", &error).capacity, 0);
    EXPECT_FALSE(error.empty());
}

TEST(ParticleFile, UnknownKeysAreSkippedWithTheirValues) {
    std::string error;
    // The skipped value is itself a dict with a key and a number inside. Skipping must pass over
    // the whole element, or the speed after it would not be read as a key of the outer dict.
    const ParticleDefinition d = ParseParticleText(
        Plist("<key>future</key><dict><key>x</key><real>1</real></dict><key>speed</key><real>7</real>"),
        &error);
    EXPECT_EQ(error, "");
    EXPECT_FLOAT_EQ(d.speed, 7);
}

class ParticleSystemTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto scene = Scene::Create();
        // Taken before the move below, which leaves the local pointer empty.
        scene_ = scene.get();
        Director::Get().RunScene(std::move(scene));
    }
    // Not owned: the director holds the scene.
    Scene* scene_ = nullptr;
};

TEST_F(ParticleSystemTest, FiniteSystemEmitsAtItsRateAndRemovesItselfWhenDone) {
    ParticleSystem* p = scene_->AddChild(ParticleSystem::Create("spark.plist"));
    EXPECT_FALSE(p->GetTexture()->IsPlaceholder());
    Frames(6);  // 0.1 s at 40 per second
    EXPECT_EQ(p->LiveCount(), 4);
    // 40 per second x 0.25 s of life gives 10 alive at once; the tolerance of 1 allows for births
    // and deaths falling on either side of a frame.
    Frames(18);  // 0.4 s: steady state of rate x life
    EXPECT_NEAR(p->LiveCount(), 10, 1);
    Frames(12);  // 0.6 s: emission over, the last ones still alive
    EXPECT_FALSE(p->IsEmitting());
    EXPECT_GT(p->LiveCount(), 0);
    EXPECT_EQ(scene_->Children().size(), 1u);
    // Emission stops at 0.5 s and the last particle lives 0.25 s more, so everything is over by
    // 0.75 s. From here on the test asks the scene, because p may no longer be used.
    Frames(12);  // 0.8 s: all dead, the system is gone
    EXPECT_TRUE(scene_->Children().empty());
}

TEST_F(ParticleSystemTest, CapacityCapsLiveParticles) {
    ParticleDefinition d;
    d.capacity = 5;
    d.ratePerSecond = 1000;
    d.lifeSeconds = 10;
    ParticleSystem* p = scene_->AddChild(ParticleSystem::Create(d));
    // Half a second at 1000 per second would give about 500 particles, and none dies within its 10
    // s to make room, so only the cap can hold the count at 5.
    Frames(30);
    EXPECT_EQ(p->LiveCount(), 5);
}

// A rate that no file may hold (a definition made in code) still emits at most the capacity in a
// frame, and the frame ends.
TEST_F(ParticleSystemTest, EmissionIsBoundedInAFrameWhateverTheRate) {
    ParticleDefinition d;
    d.capacity = 50;
    // One frame at this rate asks for about 1.7e28 particles, far more than an int can hold, so
    // the number must be bounded before it is converted or looped over.
    d.ratePerSecond = 1e30f;
    d.lifeSeconds = 10;
    ParticleSystem* p = scene_->AddChild(ParticleSystem::Create(d));
    Frames(1);
    EXPECT_EQ(p->LiveCount(), 50);
    Frames(3);
    EXPECT_EQ(p->LiveCount(), 50);
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindRelativeOnesFollow) {
    ParticleDefinition d;
    d.capacity = 1;
    d.ratePerSecond = 1000;
    d.lifeSeconds = 10;
    d.speed = 0;
    ParticleSystem* free = scene_->AddChild(ParticleSystem::Create(d));
    // Changed after the first system was created; the test relies on that system keeping the value
    // it was given.
    d.relative = true;
    ParticleSystem* relative = scene_->AddChild(ParticleSystem::Create(d));
    free->SetPosition(50, 50);
    relative->SetPosition(50, 50);
    // This frame gives birth to the particle at x = 50. Without it both particles would first
    // appear at 300 and the two modes would look alike. With one place and a life of 10 s, index 0
    // is still the same particle after the move.
    Frame(1.0f / 60);
    ASSERT_EQ(free->LiveCount(), 1);
    ASSERT_EQ(relative->LiveCount(), 1);
    free->SetPosition(300, 50);
    relative->SetPosition(300, 50);
    Frame(1.0f / 60);
    EXPECT_NEAR(free->ParticleWorldPosition(0).x, 50, 0.01f);
    EXPECT_NEAR(relative->ParticleWorldPosition(0).x, 300, 0.01f);
}

TEST_F(ParticleSystemTest, DirectionIsCounterClockwiseFromTheRightAndGravityPulls) {
    ParticleDefinition d;
    d.capacity = 1;
    d.ratePerSecond = 1000;
    d.lifeSeconds = 10;
    d.speed = 100;
    d.directionDegrees = 90;  // straight up
    d.gravityX = 60;
    ParticleSystem* p = scene_->AddChild(ParticleSystem::Create(d));
    p->SetPosition(100, 100);
    // Upwards the particle covers 100 units in the second, from 100 to 200. The tolerance of 3
    // leaves room for frame steps and the moment of birth.
    Frames(60);  // about a second of flight
    const Vec2 at = p->ParticleWorldPosition(0);
    EXPECT_NEAR(at.y, 200, 3);
    EXPECT_NEAR(at.x, 130, 3);  // half of 60 t^2
}

TEST_F(ParticleSystemTest, EmissionGeometry) {
    struct Case {
        const char* name;
        float direction, spread, rotation, scale, areaX, areaY, radial;
        // Bounds of where the particles are after 0.5 s, relative to the emitter.
        float minX, maxX, minY, maxY;
    };
    // At speed 100 a particle flies 50 units in 0.5 s. The spread is to each side: 30 degrees
    // around straight up gives 50 x sin 30 = 25 sideways and at least 50 x cos 30 = 43.3 up. The
    // spawn area also reaches to each side, so 20 and 5 give x within 20 of the emitter and y from
    // 45 to 55. Radial acceleration adds half of 200 x 0.25, or 25, for about 75.
    const Case cases[] = {
        {"right", 0, 0, 0, 1, 0, 0, 0, 49, 51, -1, 1},
        {"turned node turns the emission (clockwise)", 0, 0, 90, 1, 0, 0, 0, -1, 1, -51, -49},
        {"scaled node scales the flight", 0, 0, 0, 2, 0, 0, 0, 99, 101, -1, 1},
        {"spread stays within its cone", 90, 30, 0, 1, 0, 0, 0, -25.1f, 25.1f, 43, 50.1f},
        {"spawn area", 90, 0, 0, 1, 20, 5, 0, -20.1f, 20.1f, 44.9f, 55.1f},
        // Pushed outwards: faster than speed alone.
        {"radial acceleration", 0, 0, 0, 1, 0, 0, 200, 70, 76, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleDefinition d;
        d.capacity = 40;
        // Enough for all 40 to be born in the first frame, so they share one age and one set of
        // bounds fits them all.
        d.ratePerSecond = 100000;
        d.lifeSeconds = 10;
        d.speed = 100;
        d.directionDegrees = c.direction;
        d.directionSpread = c.spread;
        d.spawnAreaX = c.areaX;
        d.spawnAreaY = c.areaY;
        d.radialAccel = c.radial;
        ParticleSystem* p = scene_->AddChild(ParticleSystem::Create(d));
        // Fixes the random directions and places, so the bounds are tested on the same particles
        // in each run.
        p->Seed(5);
        p->SetPosition(300, 300);
        p->SetRotation(c.rotation);
        p->SetScale(c.scale);
        Frames(30);
        // Stops the test if particles are missing; the loop below would otherwise pass without
        // checking them.
        ASSERT_EQ(p->LiveCount(), 40);
        for (int i = 0; i < p->LiveCount(); ++i) {
            const Vec2 at = p->ParticleWorldPosition(i) - Vec2{300, 300};
            EXPECT_GE(at.x, c.minX);
            EXPECT_LE(at.x, c.maxX);
            EXPECT_GE(at.y, c.minY);
            EXPECT_LE(at.y, c.maxY);
        }
        p->RemoveFromParent();
        Frame(0);
    }
}

TEST_F(ParticleSystemTest, MissingFileLogsOnceAndGivesAnEmptySystemThatGoes) {
    ParticleSystem* a = scene_->AddChild(ParticleSystem::Create("no_such_effect.plist"));
    scene_->AddChild(ParticleSystem::Create("no_such_effect.plist"));
    EXPECT_EQ(LogLinesContaining("no_such_effect.plist"), 1);
    // Read before the next frame, which removes both empty systems from the scene.
    EXPECT_EQ(a->Definition().capacity, 0);
    Frame(1.0f / 60);
    EXPECT_TRUE(scene_->Children().empty());
}

TEST_F(ParticleSystemTest, ReplacedTextureAndMissingTexture) {
    ParticleSystem* p = scene_->AddChild(ParticleSystem::Create("spark.plist"));
    p->SetTexture("red_40x20.png");
    EXPECT_EQ(p->GetTexture()->Width(), 40);
    p->SetTexture("no_such_piece.png");
    EXPECT_TRUE(p->GetTexture()->IsPlaceholder());
    // A missing picture loaded without an expected size is 64 wide, so 12 shows that the system
    // passes on its own size.
    EXPECT_EQ(p->GetTexture()->Width(), 12);  // the particles' start size
    EXPECT_EQ(LogLinesContaining("no_such_piece.png"), 1);
}

TEST_F(ParticleSystemTest, ParticlesNeverDrawFromTheSharedGameRandom) {
    SeedRandom(1234);
    const int first = RandomInt(0, 1000000);
    // Rewinds the generator to where it gave the first number. If a particle drew from it in the
    // frames below, the next number would almost surely differ.
    SeedRandom(1234);
    ParticleDefinition d;
    d.directionSpread = 180;
    d.speedSpread = 50;
    scene_->AddChild(ParticleSystem::Create(d));
    Frames(30);
    EXPECT_EQ(RandomInt(0, 1000000), first);
}

TEST_F(ParticleSystemTest, StreakKeepsPointsAlongItsPathAndFadesThem) {
    MotionStreak* s = scene_->AddChild(MotionStreak::Create(0.2f, 3, 15, Color::White(), "green_16.png"));
    s->SetPosition(0, 100);
    // Five units a frame exceeds the minimum segment of 3, so each frame adds a point. With a fade
    // of 0.2 s, about 12 frames' worth remain.
    s->RunAction(MoveBy(1.0f, {300, 0}));  // 5 units a frame
    Frames(60);
    // 0.2 s of points at one per frame.
    EXPECT_GE(s->PointCount(), 10);
    EXPECT_LE(s->PointCount(), 13);
    Frames(30);  // standing still: old points fade out, no new ones
    EXPECT_LE(s->PointCount(), 1);

    // Slower than the minimum segment per frame: a point every few frames only.
    s->Reset();
    // Three frames pass before the segment is long enough, so the 12 frames within the fade time
    // leave about 4 points.
    s->RunAction(MoveBy(1.0f, {60, 0}));  // 1 unit a frame, segment 3
    Frames(60);
    EXPECT_GE(s->PointCount(), 3);
    EXPECT_LE(s->PointCount(), 5);
}

// The looks are dealt from the cosmetic generator: the same seed gives the same particles, another
// seed others, and however many are drawn, the shared (rules') generator does not move.
TEST_F(ParticleSystemTest, ParticlesRepeatFromTheCosmeticSeedAndLeaveTheRulesGeneratorAlone) {
    ParticleDefinition d;
    d.capacity = 30;
    d.ratePerSecond = 300;
    d.lifeSeconds = 5;
    d.speed = 100;
    d.speedSpread = 80;
    d.directionSpread = 180;
    const auto run = [&](std::uint32_t seed) {
        // Seeded before the system is created, so whatever it draws from then on follows this
        // seed.
        SeedCosmetic(seed);
        ParticleSystem* p = scene_->AddChild(ParticleSystem::Create(d));
        // Five births a frame for 10 frames would make 50, so the capacity of 30 is reached and
        // the result holds 60 numbers.
        Frames(10);
        std::vector<float> places;
        for (int i = 0; i < p->LiveCount(); ++i) {
            places.push_back(p->ParticleWorldPosition(i).x);
            places.push_back(p->ParticleWorldPosition(i).y);
        }
        // The system goes before the next run starts, so that two systems never draw from the
        // cosmetic generator side by side.
        p->RemoveFromParent();
        Frames(1);
        return places;
    };
    SeedRandom(5);
    // A copy of the whole generator state. Comparing states at the end reveals even a single draw,
    // with no reliance on the next number being different.
    const std::mt19937 rulesBefore = SharedRandom();
    const std::vector<float> first = run(17);
    // Guards the comparisons below, since two empty lists would count as equal.
    ASSERT_GT(first.size(), 20u);
    EXPECT_EQ(run(17), first);
    EXPECT_NE(run(18), first);
    EXPECT_TRUE(SharedRandom() == rulesBefore);
}

TEST(SharedRandom, InclusiveRangeAndSeededRepeatability) {
    SeedRandom(99);
    bool sawLo = false, sawHi = false;
    std::vector<int> first;
    // With three possible values, the chance that 200 draws miss a given end is (2/3)^200, which
    // is practically nil.
    for (int i = 0; i < 200; ++i) {
        const int v = RandomInt(2, 4);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 4);
        sawLo = sawLo || v == 2;
        sawHi = sawHi || v == 4;
        first.push_back(v);
    }
    EXPECT_TRUE(sawLo && sawHi);
    SeedRandom(99);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(RandomInt(2, 4), first[static_cast<size_t>(i)]);
    EXPECT_EQ(RandomInt(5, 5), 5);
    // Bounds given in the wrong order still yield a number between them. A standard uniform
    // distribution requires the lower bound first, so the order has to be settled before one is
    // used.
    const int swapped = RandomInt(9, 7);
    EXPECT_TRUE(swapped >= 7 && swapped <= 9);
}

}  // namespace
