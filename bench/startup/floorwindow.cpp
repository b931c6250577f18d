// The floors the suite's start-up is measured against: the least a Qt Widgets program does to
// show a window ("empty"), and the same window with one labelled button ("button"), which adds
// the font configuration and font database that the first text costs.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool button = argc > 1 && std::strcmp(argv[1], "button") == 0;
    QWidget window;
    window.setWindowTitle(button ? "Floor button" : "Floor empty");
    window.resize(445, 222);
    if (button) {
        auto* push = new QPushButton("Done", &window);
        push->setGeometry(356, 180, 81, 29);
    }
    window.show();
    return app.exec();
}
