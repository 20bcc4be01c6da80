/*
 * Keeps one process-wide set of switches, built on first use.
 */
#include "src/app/sound_switches.h"

SoundSwitches& Switches() {
    static SoundSwitches switches;
    return switches;
}
