// The figure libraries of one figure folder, loaded on the first figure a
// drawing meets and again on every later figure while loading fails. The
// window or a headless command owns one, names its folder and how messages
// reach the person, and hands it to every drawing; two drawings on two
// threads may use it at once.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <mutex>

#include "plan/FigureLibrary.h"

namespace krvvu {

class Prompter;

class FigureRegistry {
public:
    // Naming another folder forgets the libraries loaded so far, so the next
    // figure loads from the new one. Only while no drawing runs.
    void SetFolder(const QString& folder);
    QString Folder() const;

    // Where loading messages and the busy panel go; a null prompter drops the messages.
    void SetMessages(Prompter* prompter, std::function<void(const QString&)> panel = {});
    // The window's own figure folder: older libraries are converted on disk
    // and packed ones unpacked beside themselves (FigureLoadEnv::convertOnDisk).
    void SetConvertOnDisk(bool onDisk);

    // Loads the libraries of the folder unless they are loaded; true when
    // they are. A load already under way on this thread (the busy panel may
    // let the window repaint, and a repaint meets figures) is not started
    // again; another thread waits for it.
    bool EnsureLoaded();

    // The library with that number, or nullptr.
    const FigureLibrary* Library(int32_t number) const;

    // A number that changes whenever the libraries are loaded (or a load is
    // tried) or forgotten: a plan measured with figures stays measured only
    // while it stays as it was.
    uint64_t Generation() const;

    // The libraries themselves, for the code that lists or tests them.
    FigureLibraries& Libraries() { return libraries_; }
    const FigureLibraries& Libraries() const { return libraries_; }

private:
    mutable std::recursive_mutex mutex_;
    FigureLibraries libraries_;
    QString folder_;
    FigureLoadEnv env_;
    bool loading_ = false;
    uint64_t generation_ = 0;
};

}  // namespace krvvu
