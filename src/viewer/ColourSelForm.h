// The colour chooser: the web-safe chart, the sixteen basic colours and the
// recently used colours, each colour shown in a preview strip while the
// pointer is over it and chosen with a click. The recent list lives in a
// file of the user data folder and gains every colour chosen.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "session/ColourChoice.h"

class QLabel;

namespace krvvu {

// Colour cells that report the code under the pointer and the one clicked:
// the chart picture with its cells, or a row of swatches.
class SwatchArea : public QWidget {
    Q_OBJECT
public:
    SwatchArea(std::vector<ChartCell> cells, QSize size, QWidget* parent);
    void SetCells(std::vector<ChartCell> cells);
    const std::vector<ChartCell>& Cells() const { return cells_; }

signals:
    void Hovered(const QString& code);
    void Chosen(const QString& code);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::vector<ChartCell> cells_;
};

// The cells of a one-row strip of `codes` across `width` x `height` pixels.
std::vector<ChartCell> SwatchRow(const QStringList& codes, int width, int height);

class ColourSelForm : public QDialog {
    Q_OBJECT
public:
    // recentFile: where the recently used colours are kept.
    explicit ColourSelForm(const QString& recentFile, QWidget* parent = nullptr);

    // The colour chosen (red + 256 * green + 65536 * blue); nothing until then.
    std::optional<int> Colour() const { return colour_; }

    SwatchArea* Chart() const { return chart_; }
    SwatchArea* BasicRow() const { return basic_; }
    SwatchArea* RecentRow() const { return recent_; }
    QLabel* CodeLabel() const { return code_; }
    QLabel* NumberLabel() const { return number_; }
    QStringList Recent() const { return recentCodes_; }

    // Runs the chooser; the colour when one was chosen.
    static std::optional<int> Choose(const QString& recentFile, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Preview(const QString& code);
    void ChooseCode(const QString& code);

    QString recentFile_;
    QStringList recentCodes_;
    std::optional<int> colour_;
    bool showNumber_ = true;
    SwatchArea* chart_ = nullptr;
    SwatchArea* basic_ = nullptr;
    SwatchArea* recent_ = nullptr;
    QLabel* swatch_ = nullptr;
    QLabel* code_ = nullptr;
    QLabel* number_ = nullptr;
};

}  // namespace krvvu
