#pragma once
#include <string>

// The persistent key/value store: integers, floats and strings under case-sensitive keys. Writes
// land in memory at once and reach <dataDir>/prefs.json shortly after the last change, before every
// scene load and at exit. Until Open succeeds the store lives in memory only.
class PlayerPrefs {
public:
    // Absent keys, and keys holding another kind, read the default.
    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes pending changes now.
    static void Save();
    // Loads <dataDir>/prefs.json, creating the folder when needed. A damaged file is set aside
    // and the backup loaded (reported in the log). False with a one-line reason naming the file
    // when the folder cannot be created, read or written, or the file comes from a newer version
    // of the game; the store then keeps working in memory and writes nothing.
    static bool Open(const std::string& dataDir, std::string* error);
    // $XDG_DATA_HOME/webcity, else $HOME/.local/share/webcity.
    static std::string DefaultDataDir();
    // Called once per frame: writes once changes have been quiet for a moment.
    static void FlushIfDue();
    // Writes pending changes and detaches from the file (exit).
    static void Close();

    // The file Open attached, or "" when in memory only.
    static const std::string& filePath();
    // Why the last write failed ("/path/prefs.json: No space left on device"), while changes wait
    // for a write that works (it is retried every few seconds); "" once one has.
    static const std::string& saveFailure();
};
