// The floor a key's latency is measured against: the least a Qt Widgets window does to answer a
// typed character, a focused line edit that shows it.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Floor line edit");
    window.resize(445, 222);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(8, 8, 429, 33);
    edit->setFocus();
    window.show();
    return app.exec();
}
