#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvane");
    QMainWindow window;
    window.setWindowTitle("Orvane v1.7 beta 2");
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
