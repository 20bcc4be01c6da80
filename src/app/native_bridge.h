#pragma once
// The bridge between the game and its platform: the typed settings wrappers that every screen
// uses, and the platform's small services (through the platform services of src/host). One
// process-wide instance.

#include <string>

class NativeBridge {
  public:
    // Created on first use; lives until the process ends.
    static NativeBridge* getInstance();

    // ---- saved settings ----
    // Each Set writes the value and flushes the store, so it is durable when the call returns.
    static void SetUserDefaultInt(const std::string& key, int value);
    static void SetUserDefaultBool(const std::string& key, bool value);
    static void SetUserDefaultFloat(const std::string& key, float value);
    static void SetUserDefaultString(const std::string& key, const std::string& value);
    // An absent key reads as 0, false, 0.0 or "".
    static int GetUserDefaultInt(const std::string& key);
    static bool GetUserDefaultBool(const std::string& key);
    static float GetUserDefaultFloat(const std::string& key);
    static std::string GetUserDefaultString(const std::string& key);

    // ---- platform services ----
    // True only when the host answers that the device is online; false when it cannot be asked.
    static bool InternetConnected();
    // Tells the host to show its no-connection message.
    static void InternetConnectedError();
    // Hands the text to the host's share sheet.
    static void ShareMenuOpen(const char* text);
    // The host's report that sharing finished; nothing to do.
    static void shareComplate();
    static void ExitGame();
    // Mutes music and effects (volumes 0.0001, so the music keeps its place).
    static void SoundOff();
    // Restores the volumes of the switches that are on.
    static void SoundOn();
    // From now on the host's soundOn, soundOff and shareComplate act on this bridge.
    static void AnswerHostRequests();

  private:
    NativeBridge() = default;
};
