// Figure libraries: files of element records that hold up to 24 figures
// (symbols such as furniture), loaded once into memory and looked up by
// library number when a Figure element is drawn.
//
// A library file is a sequence of 323-byte records: record 0 names the
// library (BegPt.x its number, txt its title), record 1 is the header of
// figure 0 (txt its name, EndPt its width and height, Layer.Lname the layer
// of every element of the library), then come the figure's elements as
// offsets from its top-left corner; a Task 16 record that is not the last of
// the file starts the next figure. ".fgz" files are zip archives holding the
// ".fg" file. A library of the older 196-byte record layout (IsOlderLibrary)
// is converted as it is read; only the window converts the file on disk
// (and unpacks a ".fgz" beside itself), every other reader in memory.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plan/ElementRec.h"

namespace krvvu {

class Prompter;

inline constexpr int kFiguresPerLibrary = 24;

// One figure: its elements in drawing order, its name and its size in plan units.
struct LibraryFigure {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<PlanElement> elements;
};

struct FigureLibrary {
    int32_t number = 0;
    std::string title;
    // The layer every element of the library is drawn on.
    std::string layerName;
    // Always 24 figures; those the file does not fill stay empty.
    std::array<LibraryFigure, kFiguresPerLibrary> figs;

    // nullptr for numbers outside 0..23.
    const LibraryFigure* Figure(int32_t n) const { return n >= 0 && n < kFiguresPerLibrary ? &figs[size_t(n)] : nullptr; }
};

// What loading reports to the person: messages through the prompter (none
// when it is null) and the busy text of the main window's warning panel
// (called with "Loading Figures..." and then with an empty text to hide it).
struct FigureLoadEnv {
    Prompter* prompter = nullptr;
    std::function<void(const QString&)> panel;
    // The window's figure folder: older libraries are converted on disk and
    // packed ones unpacked beside themselves. Off: read in memory, nothing written.
    bool convertOnDisk = false;
};

// The libraries of the figure folder, in the order they were listed.
class FigureLibraries {
public:
    int Count() const { return int(libs_.size()); }
    const FigureLibrary& At(int i) const { return *libs_.at(size_t(i)); }
    void Append(std::unique_ptr<FigureLibrary> lib) { libs_.push_back(std::move(lib)); }
    // Forgets every library and the loaded flag.
    void Clear() {
        libs_.clear();
        loaded_ = false;
    }
    // Index of the first library with that number, or -1.
    int FindLibrary(int32_t number) const;
    // The library with that number, or nullptr.
    const FigureLibrary* Library(int32_t number) const;

    // True once LoadAllLibraries has succeeded.
    bool Loaded() const { return loaded_; }
    // Loads every library of the folder: ".fgz" files when the folder holds
    // more of them than ".fg" files, else ".fg" files. Stops with the flag
    // off when there is none or the first one fails; a later one that fails
    // is skipped. Returns the flag.
    bool LoadAllLibraries(const QString& folder, const FigureLoadEnv& env);

private:
    std::vector<std::unique_ptr<FigureLibrary>> libs_;
    bool loaded_ = false;
};

// ".fgz" when the folder holds more "*.fgz" than "*.fg" files, else ".fg".
QString ChooseLibraryExtension(const QString& folder);
// The folder's files whose names end with the extension (letter case
// ignored), sorted by name ignoring case; full paths.
QStringList ListLibraryFiles(const QString& folder, const QString& ext);

// Reads one library file (".fg", or ".fgz") into `lib`. With convertOnDisk a
// ".fgz" is unpacked beside itself first and an older library converted in
// place; without, both are read in memory. False, with a message, when it
// cannot be read.
bool LoadLibrary(const QString& path, FigureLibrary& lib, Prompter* prompter, bool convertOnDisk = false);

// True for a library file's bytes in the older 196-byte layout: a size that
// is a multiple of 196 (an empty file included) whose records read as older
// records and not as current ones.
bool IsOlderLibrary(const QByteArray& bytes);

// Converts a library of the older 196-byte layout in place, keeping the
// original as ".bk". Shows "Unable to create ..." or "Unable to Open ...".
bool ConvertOlderLibrary(const QString& path, Prompter* prompter);

}  // namespace krvvu
