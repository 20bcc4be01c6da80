#pragma once
// Switches fixed when the library is built. This build is the main-store variant with real
// (not test) analytics.

namespace host {

// The variant for the alternative app store: its own analytics prefix and one extra host call on
// the way to the home screen.
inline constexpr bool flgAmazon = false;
// Marks every analytics event as a test event.
inline constexpr bool Is_Test_Analytics = false;

}  // namespace host
