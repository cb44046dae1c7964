#pragma once
#include "ui/documents/SequenceWindow.h"

namespace basepad::ui {

/// The protein window's menu items.
struct ProteinWindowActions : SequenceWindowActions {
    QAction *find = nullptr;
};

/// The protein window: built like the DNA window, with the protein alphabet and its own find dialog.
class ProteinWindow : public basepad::ui::SequenceWindow {
    Q_OBJECT
public:
    explicit ProteinWindow(WindowHost *host = nullptr, QWidget *parent = nullptr);

    const ProteinWindowActions &actions() const override { return actions_; }

public slots:
    void newWindow();

protected:
    basepad::ui::SequenceWindow *newWindowOfSameKind() override;
    void mouseDown() override;

private:
    ProteinWindowActions actions_;
};

} // namespace basepad::ui
