// The desktop window driven by a script of keys, for the page's test to hold
// the page against: each line of standard input is a direction (0 to 3) and
// the six boxes' texts, separated by tabs. For each line the program clicks
// the direction, types every box with its keys followed by Tab, clicks
// "Transformar", and prints one line: the texts of the message boxes that
// opened (joined by "|"), then the six result labels, separated by tabs.
#include "ApoyoVentana.h"
#include "CajasModales.h"
#include "FmCalculadora.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <string>

using namespace kestrova;
using namespace kestrova::prueba;

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    PrepararAplicacion(aplicacion);
    FmCalculadora ventana;
    ventana.show();
    if (!QTest::qWaitForWindowActive(&ventana)) {
        std::fprintf(stderr, "la ventana no se activó\n");
        return 1;
    }
    CerradorCajas cerrador(false);
    std::string linea;
    while (std::getline(std::cin, linea)) {
        const QStringList campos = QString::fromStdString(linea).split(QLatin1Char('\t'));
        if (campos.size() != 7) {
            std::fprintf(stderr, "línea sin dirección y seis cuadros: %s\n", linea.c_str());
            return 1;
        }
        cerrador.Olvidar();
        QTest::mouseClick(Control<QRadioButton>(&ventana, QStringLiteral("OptDatum(%1)").arg(campos[0])),
                          Qt::LeftButton);
        for (int i = 0; i < 6; ++i) {
            auto* cuadro = Control<QLineEdit>(&ventana, QString::fromUtf8(kCuadros[i]));
            cuadro->setFocus(Qt::MouseFocusReason);
            cuadro->clear();
            QTest::keyClicks(cuadro, campos[i + 1]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::qWait(10);
        }
        QTest::mouseClick(Control<QPushButton>(&ventana, QStringLiteral("cmdTransformar")), Qt::LeftButton);
        QTest::qWait(10);
        QStringList mensajes;
        for (const CajaVista& vista : cerrador.Vistas()) {
            mensajes << vista.Texto;
        }
        std::cout << mensajes.join(QLatin1Char('|')).toStdString() << '\t'
                  << Resultados(&ventana).join(QLatin1Char('\t')).toStdString() << std::endl;
    }
    return 0;
}
