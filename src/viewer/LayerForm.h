// The floating layers panel: one row per layer of the current plan with a
// radio button (the active layer), a check box (visible) and the name.
// Clicks change the plan's layer table at once; nothing is stored. The
// window wires the panel to the plan and the view through LayerFormHooks.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QMenuBar;
class QAction;
class QRadioButton;
class QScrollArea;

namespace krvvu {

class Plan;

struct LayerFormHooks {
    // The current plan while one is open, else null.
    std::function<Plan*()> plan;
    // The current plan's file name (with its folder).
    std::function<QString()> fileName;
    std::function<void()> repaint;
    // The main window's flashing message.
    std::function<void(const QString&)> flash;
    // The layers changed: the main window's title shows the active one.
    std::function<void()> layersChanged;
    // The new name for a layer; nothing when cancelled.
    std::function<std::optional<QString>(const QString& prompt, const QString& current)> askName;
    std::function<void(const QString&)> message;
    // The two Tasks commands are the main window's Layers commands.
    std::function<void()> allVisible;
    std::function<void()> nonActiveInvisible;
    // The panel was hidden by its own command.
    std::function<void()> hidden;
};

class LayerForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowLeft = 20;
    static constexpr int kMarkWidth = 20;
    static constexpr int kNameWidth = 125;

    LayerForm(QWidget* parent, LayerFormHooks hooks, QString iniPath);
    ~LayerForm() override;

    // Rebuilds the rows from the current plan's layer table.
    void RefreshLayersPanel();
    // Brings the rows up to date with the table without rebuilding them.
    void UpdateLayerRows();
    void SavePlacement();
    // When the panel first shows: without a stored placement it goes to
    // the right edge of the given area (the plan image, in screen
    // coordinates), beside the plan and clear of the menus and tool bar.
    void PlaceFirstBeside(const QRect& area);
    bool Placed() const { return placed_; }

    // The row controls, index = table index.
    int RowCount() const { return int(labels_.size()); }
    QRadioButton* Radio(int i) const { return radios_.at(size_t(i)); }
    QCheckBox* Check(int i) const { return checks_.at(size_t(i)); }
    QLabel* Name(int i) const { return labels_.at(size_t(i)); }
    QAction* HideAction() const { return hideAction_; }
    QAction* AllVisibleAction() const { return allVisibleAction_; }
    QAction* NonActiveInvisibleAction() const { return nonActiveAction_; }

    // The row commands, as the controls run them.
    void RadioClicked(int i);
    void CheckClicked(int i);
    void ShowAlone(int i);
    void Rename(int i);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ClearRows();
    void AddRow(int i);
    void UpdateTasks();

    LayerFormHooks hooks_;
    QString iniPath_;
    QMenuBar* menu_ = nullptr;
    QAction* hideAction_ = nullptr;
    QAction* allVisibleAction_ = nullptr;
    QAction* nonActiveAction_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* box_ = nullptr;
    QLabel* activeHeading_ = nullptr;
    std::vector<QRadioButton*> radios_;
    std::vector<QCheckBox*> checks_;
    std::vector<QLabel*> labels_;
    bool placed_ = false;  // a stored placement, or placed beside the plan
};

}  // namespace krvvu
