/*
 * Keeps a bounded list of visited pages with a cursor; Back and Forward only move the cursor,
 * while Visit truncates and appends.
 */
#include "help/PageHistory.h"

namespace krvvu {

void PageHistory::Visit(const QUrl& page) {
    if (pos_ >= 0 && pages_[size_t(pos_)] == page) return;
    // Drops the pages ahead of the cursor; at pos_ -1 this empties the list.
    pages_.resize(size_t(pos_ + 1));
    pages_.push_back(page);
    if (int(pages_.size()) > kMaxPages) pages_.erase(pages_.begin());
    pos_ = int(pages_.size()) - 1;
}

QUrl PageHistory::Back() {
    if (CanBack()) --pos_;
    return Current();
}

QUrl PageHistory::Forward() {
    if (CanForward()) ++pos_;
    return Current();
}

QUrl PageHistory::Current() const {
    return pos_ >= 0 ? pages_[size_t(pos_)] : QUrl();
}

}  // namespace krvvu
