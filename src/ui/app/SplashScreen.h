#pragma once
#include <QPixmap>
#include <QWidget>

namespace basepad::ui {

/// The splash window: one picture, on top, closing itself after four seconds.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QPixmap picture_;
};

} // namespace basepad::ui
