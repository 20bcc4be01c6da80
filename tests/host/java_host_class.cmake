# Writes the full Java host activity from src/host/host_methods.h: one static method per row of
# its method table, answered from Script, so the harness's host can never drift from the names
# and shapes the game calls. The rows are read as the header writes them:
#   {HostMethod::<name>, "<name>", MethodShape::<Void|Bool|Text>},
# Inputs: HEADER, OUTPUT, PACKAGE.
file(STRINGS "${HEADER}" rows REGEX "^ *\\{HostMethod::[A-Za-z0-9_]+, \"[A-Za-z0-9_]+\", MethodShape::[A-Za-z]+\\},$")
set(methods "")
set(count 0)
foreach(row ${rows})
  string(REGEX MATCH "HostMethod::([A-Za-z0-9_]+), \"([A-Za-z0-9_]+)\", MethodShape::([A-Za-z]+)" _ "${row}")
  set(id "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  set(shape "${CMAKE_MATCH_3}")
  if(NOT id STREQUAL name)
    message(FATAL_ERROR "${HEADER}: the row of HostMethod::${id} names the method \"${name}\"")
  endif()
  if(shape STREQUAL "Void")
    string(APPEND methods "    public static void ${name}() { Script.record(\"${name}\"); }\n")
  elseif(shape STREQUAL "Bool")
    string(APPEND methods "    public static boolean ${name}() { return Script.ask(\"${name}\"); }\n")
  elseif(shape STREQUAL "Text")
    string(APPEND methods "    public static void ${name}(String text) { Script.record(\"${name}:\" + text); }\n")
  else()
    message(FATAL_ERROR "${HEADER}: HostMethod::${id} has an unknown shape ${shape}")
  endif()
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${HEADER}: no host method rows found")
endif()
set(text "// Written by the build from src/host/host_methods.h; do not edit.
package ${PACKAGE};

// A host activity with every static method the game calls; answers come from Script.
public class AppActivity {
${methods}
    public static native void IsReviewDone(boolean done);
    public static native void shareComplate();
    public static native void soundOn();
    public static native void soundOff();
}
")
# Rewritten only when it changes, so the Java harness is not rebuilt for nothing.
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
