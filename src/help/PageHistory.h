// The pages the help window has shown, for Back and Forward: at most ten,
// the oldest dropped first; visiting a page after going back forgets the
// pages that were ahead.
#pragma once

#include <QUrl>
#include <vector>

namespace krvvu {

class PageHistory {
public:
    static constexpr int kMaxPages = 10;

    void Visit(const QUrl& page);
    bool CanBack() const { return pos_ > 0; }
    bool CanForward() const { return pos_ + 1 < int(pages_.size()); }
    // Step and return the page now current; the current page when no step is possible.
    QUrl Back();
    QUrl Forward();
    QUrl Current() const;
    int Size() const { return int(pages_.size()); }

private:
    std::vector<QUrl> pages_;
    int pos_ = -1;
};

}  // namespace krvvu
