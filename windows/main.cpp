// kestrova.exe: the calculator's window on Windows.
#include "VentanaCalculadora.h"

int WINAPI wWinMain(HINSTANCE Instancia, HINSTANCE, PWSTR, int Mostrar)
{
    using kestrova::win32::VentanaCalculadora;
    VentanaCalculadora* calculadora = VentanaCalculadora::Crear(Instancia);
    if (calculadora->Ventana() == nullptr) {
        return 1;
    }
    ShowWindow(calculadora->Ventana(), Mostrar);
    MSG mensaje;
    // GetMessageW returns 0 on WM_QUIT and -1 on failure, so > 0 ends the loop on both.
    while (GetMessageW(&mensaje, nullptr, 0, 0) > 0) {
        // IsDialogMessageW has already dispatched what it accepts; dispatching again would handle
        // it twice.
        if (!calculadora->MensajeDeDialogo(mensaje)) {
            TranslateMessage(&mensaje);
            DispatchMessageW(&mensaje);
        }
    }
    // After WM_QUIT, wParam holds the exit code.
    return static_cast<int>(mensaje.wParam);
}
