#include "ui/app/SplashPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace basepad::ui {

QPixmap drawSplashPicture() {
    QPixmap pm(558, 268);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 558, 268);
    bg.setColorAt(0, QColor(12, 36, 84));
    bg.setColorAt(1, QColor(20, 90, 120));
    p.fillRect(pm.rect(), bg);
    const double mid = 190, amp = 40;
    for (int x = 20; x <= 538; x += 14) {
        const double phase = x / 40.0;
        const double y1 = mid + amp * std::sin(phase), y2 = mid - amp * std::sin(phase);
        p.setPen(QPen(QColor(180, 200, 230, 150), 2));
        p.drawLine(QPointF(x, y1), QPointF(x, y2));
    }
    for (int strand = 0; strand < 2; ++strand) {
        QPainterPath path;
        for (int x = 0; x <= 558; x += 3) {
            const double y = mid + (strand ? -1 : 1) * amp * std::sin(x / 40.0);
            if (x == 0)
                path.moveTo(x, y);
            else
                path.lineTo(x, y);
        }
        p.setPen(QPen(strand ? QColor(255, 200, 60) : QColor(90, 220, 140), 4));
        p.drawPath(path);
    }
    QFont title(QStringLiteral("Sans Serif"));
    title.setPixelSize(56);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 24, 558, 70), Qt::AlignCenter, QStringLiteral("Basepad"));
    QFont sub = title;
    sub.setPixelSize(18);
    sub.setBold(false);
    p.setFont(sub);
    p.setPen(QColor(200, 220, 240));
    p.drawText(QRect(0, 92, 558, 30), Qt::AlignCenter, QStringLiteral("DNA · Protein · PCR · Alignment"));
    return pm;
}

} // namespace basepad::ui
