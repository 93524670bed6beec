/*
 * Guards one folder's libraries with a recursive mutex that every member takes. EnsureLoaded holds
 * it through the whole load, so another thread waits for the load to finish. A repaint on the
 * loading thread re-enters the lock, finds loading_ set and returns false. Every load tried, and
 * every folder change, bumps the generation.
 */
#include "plan/FigureRegistry.h"

namespace krvvu {

void FigureRegistry::SetFolder(const QString& folder) {
    const std::lock_guard lock(mutex_);
    // The same folder keeps its loaded libraries and its generation.
    if (folder == folder_) return;
    folder_ = folder;
    libraries_.Clear();
    ++generation_;
}

QString FigureRegistry::Folder() const {
    const std::lock_guard lock(mutex_);
    return folder_;
}

void FigureRegistry::SetMessages(Prompter* prompter, std::function<void(const QString&)> panel) {
    const std::lock_guard lock(mutex_);
    env_.prompter = prompter;
    env_.panel = std::move(panel);
}

void FigureRegistry::SetConvertOnDisk(bool onDisk) {
    const std::lock_guard lock(mutex_);
    env_.convertOnDisk = onDisk;
}

bool FigureRegistry::EnsureLoaded() {
    const std::lock_guard lock(mutex_);
    if (libraries_.Loaded()) return true;
    if (loading_) return false;
    loading_ = true;
    // Clears loading_ on every way out of the load, a thrown error included.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{loading_};
    ++generation_;
    return libraries_.LoadAllLibraries(folder_, env_);
}

uint64_t FigureRegistry::Generation() const {
    const std::lock_guard lock(mutex_);
    return generation_;
}

const FigureLibrary* FigureRegistry::Library(int32_t number) const {
    const std::lock_guard lock(mutex_);
    return libraries_.Library(number);
}

}  // namespace krvvu
