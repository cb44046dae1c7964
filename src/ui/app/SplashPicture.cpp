/*
 * Paints the start-up picture and the application icon with QPainter from gradients, sine curves
 * and text, without reading any image file. Both use the same dark blue diagonal gradient and the
 * same two strand colours, green for one strand and amber for its mirror image. The splash lays
 * the helix on its side with a rung every 14 pixels. The icon stands it upright, scaled to each
 * requested size, and drawApplicationIcon collects seven such sizes into one QIcon.
 */
#include "ui/app/SplashPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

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
    // A rung joins both strands at the same x, since the strands mirror each other about mid. For
    // example, at x = 20 the phase is 0.5 and its sine is about 0.479, so y1 ≈ 209.2 and y2 ≈
    // 170.8.
    for (int x = 20; x <= 538; x += 14) {
        const double phase = x / 40.0;
        const double y1 = mid + amp * std::sin(phase), y2 = mid - amp * std::sin(phase);
        p.setPen(QPen(QColor(180, 200, 230, 150), 2));
        p.drawLine(QPointF(x, y1), QPointF(x, y2));
    }
    for (int strand = 0; strand < 2; ++strand) {
        QPainterPath path;
        // Each strand is sampled every 3 pixels across the full width, and strand 1 negates the
        // amplitude. The rungs are drawn first, so the strands are painted over them.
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
    // The subtitle starts from a copy of the title font, so only its size and weight change.
    QFont sub = title;
    sub.setPixelSize(18);
    sub.setBold(false);
    p.setFont(sub);
    p.setPen(QColor(200, 220, 240));
    p.drawText(QRect(0, 92, 558, 30), Qt::AlignCenter, QStringLiteral("DNA · Protein · PCR · Alignment"));
    return pm;
}

namespace {

QPixmap drawIconAt(int size) {
    QPixmap pm(size, size);
    // The pixmap starts transparent, so the corners outside the rounded square stay see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QLinearGradient bg(0, 0, s, s);
    bg.setColorAt(0, QColor(12, 36, 84));
    bg.setColorAt(1, QColor(20, 90, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
    // One and a half turns of the helix, upright, with a rung every quarter turn.
    const double mid = s / 2, amp = s * 0.26, top = s * 0.1, height = s * 0.8;
    // Maps y in [top, top + height] to a phase from 0 to 3π. At size 32, y = 16 gives phase 1.5π
    // and sine −1, so strand 0 lies at 16 − 8.32 = 7.68.
    auto xAt = [&](double y, int strand) {
        return mid + (strand ? -1 : 1) * amp * std::sin((y - top) / height * 3 * std::numbers::pi);
    };
    p.setPen(QPen(QColor(180, 200, 230, 190), std::max(1.0, s / 24)));
    // Only interior rungs are drawn, k = 1 to 11. At k = 0 and k = 12 the phase is 0 or 3π, where
    // both strands meet at mid.
    for (int k = 1; k < 12; ++k) {
        const double y = top + height * k / 12;
        p.drawLine(QPointF(xAt(y, 0), y), QPointF(xAt(y, 1), y));
    }
    for (int strand = 0; strand < 2; ++strand) {
        QPainterPath path;
        for (int i = 0; i <= 48; ++i) {
            const double y = top + height * i / 48;
            if (i == 0)
                path.moveTo(xAt(y, strand), y);
            else
                path.lineTo(xAt(y, strand), y);
        }
        p.setPen(QPen(strand ? QColor(255, 200, 60) : QColor(90, 220, 140), std::max(1.5, s / 10)));
        // The gradient brush set for the background is cleared here, so the open strand path is
        // not filled.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    return pm;
}

} // namespace

QIcon drawApplicationIcon() {
    QIcon icon;
    // QIcon chooses the nearest of these pixmaps for each size it is asked for.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(drawIconAt(size));
    return icon;
}

} // namespace basepad::ui
