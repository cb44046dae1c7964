#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Basepad");
    QMainWindow frame;
    frame.setWindowTitle("Basepad");
    frame.showMaximized();
    return app.exec();
}
