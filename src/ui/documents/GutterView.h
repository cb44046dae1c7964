#pragma once
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

namespace basepad::ui {

/// The position gutter: beside each visible row, the position of the row's first character.
class GutterView : public QWidget {
public:
    explicit GutterView(QWidget *parent);
    void setNumbers(std::vector<long long> numbers) {
        numbers_ = std::move(numbers);
        update();
    }
    const std::vector<long long> &numbers() const { return numbers_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    std::vector<long long> numbers_;
};

} // namespace basepad::ui
