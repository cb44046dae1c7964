#pragma once
#include <QPixmap>
#include <QWidget>

/// The splash window: one picture, on top, closing itself after four seconds.
class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QPixmap picture_;
};
