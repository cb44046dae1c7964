#pragma once
#include <QWidget>
#include <string>
#include <utility>

namespace basepad::ui {

/// The yellow column ruler above the gutter and the text.
class RulerView : public QWidget {
public:
    explicit RulerView(QWidget *parent);
    void setRuler(std::string text) {
        text_ = std::move(text);
        update();
    }
    const std::string &ruler() const { return text_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    std::string text_;
};

} // namespace basepad::ui
