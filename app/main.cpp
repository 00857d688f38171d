// The program entry: hands control to the window toolkit, which shows the
// calculator window and runs its events until the window closes.
#include "FmCalculadora.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication aplicacion(argc, argv);
    kestrova::PrepararAplicacion(aplicacion);
    kestrova::FmCalculadora ventana;
    ventana.show();
    return QApplication::exec();
}
