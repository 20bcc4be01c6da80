#pragma once
// Small device services. On the desktop: a link opens in the user's browser (xdg-open, run
// directly, never through a shell) and vibration is only logged. A phone host can replace either.

#include <functional>
#include <string>

namespace engine {

void OpenLink(const std::string& url);
void Vibrate(float seconds);

// Replace the desktop behaviour (null restores it).
void SetOpenLinkHandler(std::function<void(const std::string&)> handler);
void SetVibrateHandler(std::function<void(float)> handler);

}  // namespace engine
