// guion-ventana.exe: the Win32 window driven by a script of keys, through its
// own messages, for the tests to hold it against the desktop window
// (tests/web/GuionVentana): each line of standard input is a direction (0 to
// 3) and the six boxes' texts, separated by tabs. For each line the program
// clicks the direction, gives each box the focus, empties it, types its
// characters (WM_CHAR) and presses Tab, clicks "Transformar" (BM_CLICK), and
// prints one line: the texts of the message boxes that opened (caught as they
// open, read and closed), joined by "|", then the six result labels,
// separated by tabs.
//
//   guion-ventana.exe [--sin-cerrar] [--esperar S] < guion
//   guion-ventana.exe --disposicion   one line a control: name, kind,
//                                     container, x, y, width, height (pixels
//                                     at 96 DPI, x and y in the container's
//                                     client area), caption
//   guion-ventana.exe --tabulador     the control with the focus at start,
//                                     after each of ten Tab presses, then
//                                     after each of ten Shift+Tab presses,
//                                     a point written in the boxes first
//   guion-ventana.exe --acerca        opens the About box and leaves it open
// --sin-cerrar leaves each message box open S seconds of --esperar (for a
// screenshot); --esperar keeps the window up S seconds before it ends.
#include "DisposicionVentana.h"
#include "VentanaCalculadora.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <string>
#include <vector>

using namespace kestrova;
using namespace kestrova::win32;

namespace {

VentanaCalculadora* calculadora = nullptr;
HHOOK gancho = nullptr;
bool cerrarCajas = true;
DWORD espera = 0;
HWND cajaAbierta = nullptr;
std::vector<std::string> cajasVistas;

// A box left open for a while is closed when the wait is over.
void CALLBACK CerrarCaja(HWND, UINT, UINT_PTR Temporizador, DWORD)
{
    KillTimer(nullptr, Temporizador);
    PostMessageW(cajaAbierta, WM_COMMAND, IDOK, 0);
}

void Escribir(std::string Texto)
{
    Texto += '\n';
    std::fwrite(Texto.data(), 1, Texto.size(), stdout);
    std::fflush(stdout);
}

// Runs every message waiting, as the window's own loop would.
void Bombear()
{
    MSG mensaje;
    for (int vueltas = 0; vueltas < 10000 && PeekMessageW(&mensaje, nullptr, 0, 0, PM_REMOVE) != 0; ++vueltas) {
        if (!calculadora->MensajeDeDialogo(mensaje)) {
            TranslateMessage(&mensaje);
            DispatchMessageW(&mensaje);
        }
    }
}

void Esperar(DWORD Milisegundos)
{
    const ULONGLONG fin = GetTickCount64() + Milisegundos;
    while (GetTickCount64() < fin) {
        Bombear();
        Sleep(10);
    }
}

// A message box as it opens: its text read, then closed with its OK button.
LRESULT CALLBACK AlAbrir(int Codigo, WPARAM W, LPARAM L)
{
    if (Codigo == HCBT_ACTIVATE) {
        const auto caja = reinterpret_cast<HWND>(W);
        wchar_t clase[16] = {};
        GetClassNameW(caja, clase, 16);
        if (std::wstring_view(clase) == L"#32770") {
            // The text of a message box is its static control 0xFFFF.
            const HWND texto = GetDlgItem(caja, 0xFFFF);
            wchar_t buffer[2048] = {};
            GetWindowTextW(texto, buffer, 2048);
            cajasVistas.push_back(Utf8(buffer));
            if (cerrarCajas) {
                PostMessageW(caja, WM_COMMAND, IDOK, 0);
            } else {
                cajaAbierta = caja;
                SetTimer(nullptr, 0, espera, CerrarCaja);
            }
        }
    }
    return CallNextHookEx(gancho, Codigo, W, L);
}

// Tab or Shift+Tab at the control that has the focus.
void Tabulador(bool Atras)
{
    BYTE estado[256] = {};
    GetKeyboardState(estado);
    const BYTE antes = estado[VK_SHIFT];
    if (Atras) {
        estado[VK_SHIFT] = 0x80;
        SetKeyboardState(estado);
    }
    const HWND foco = GetFocus();
    PostMessageW(foco, WM_KEYDOWN, VK_TAB, 1);
    Bombear();
    PostMessageW(GetFocus(), WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC0000001u));
    Bombear();
    estado[VK_SHIFT] = antes;
    SetKeyboardState(estado);
}

const char* Clase(ventana::Tipo Tipo)
{
    switch (Tipo) {
    case ventana::Tipo::Marco:
        return "frame";
    case ventana::Tipo::Imagen:
        return "image";
    case ventana::Tipo::Opcion:
        return "option";
    case ventana::Tipo::Rotulo:
        return "label";
    case ventana::Tipo::Cuadro:
        return "textbox";
    case ventana::Tipo::Boton:
        return "button";
    }
    return "";
}

int A96(int Pixeles)
{
    return MulDiv(Pixeles, 96, static_cast<int>(calculadora->Dpi()));
}

// Fields joined by tabs.
std::string Linea(std::initializer_list<std::string> Campos)
{
    std::string linea;
    for (const std::string& campo : Campos) {
        if (!linea.empty() || &campo != Campos.begin()) {
            linea += '\t';
        }
        linea += campo;
    }
    return linea;
}

void Disposicion()
{
    RECT cliente{};
    GetClientRect(calculadora->Ventana(), &cliente);
    Escribir(Linea({"FmCalculadora", "window", "", "0", "0", std::to_string(A96(cliente.right)),
                    std::to_string(A96(cliente.bottom)), Utf8(TextoDe(calculadora->Ventana()))}));
    for (const VentanaCalculadora::ControlCreado& control : calculadora->Controles()) {
        RECT marco{};
        GetWindowRect(control.Ventana, &marco);
        MapWindowPoints(nullptr, GetParent(control.Ventana), reinterpret_cast<POINT*>(&marco), 2);
        const std::string contenedor = *control.Datos->Contenedor == '\0' ? "FmCalculadora" : control.Datos->Contenedor;
        Escribir(Linea({control.Datos->Nombre, Clase(control.Datos->Clase), contenedor, std::to_string(A96(marco.left)),
                        std::to_string(A96(marco.top)), std::to_string(A96(marco.right - marco.left)),
                        std::to_string(A96(marco.bottom - marco.top)), Utf8(TextoDe(control.Ventana))}));
    }
}

void Tabulaciones()
{
    // A point in the boxes, so that no check of a box left holds the focus.
    const char* const punto[][2] = {{"txtLat(0)", "33"}, {"txtLat(1)", "27"}, {"txtLat(2)", "0"},
                                    {"txtLon(0)", "70"}, {"txtLon(1)", "40"}, {"txtLon(2)", "0"}};
    for (const auto& [cuadro, texto] : punto) {
        SetWindowTextW(calculadora->ControlDe(cuadro), Ancho(texto).c_str());
    }
    Escribir(calculadora->NombreDe(GetFocus()));
    for (int i = 0; i < 10; ++i) {
        Tabulador(false);
        Escribir(calculadora->NombreDe(GetFocus()));
    }
    for (int i = 0; i < 10; ++i) {
        Tabulador(true);
        Escribir(calculadora->NombreDe(GetFocus()));
    }
}

std::vector<std::wstring> Campos(const std::wstring& Linea)
{
    std::vector<std::wstring> campos(1);
    for (const wchar_t c : Linea) {
        if (c == L'\t') {
            campos.emplace_back();
        } else if (c != L'\r') {
            campos.back() += c;
        }
    }
    return campos;
}

int Guion()
{
    std::string linea;
    while (std::getline(std::cin, linea)) {
        const std::vector<std::wstring> campos = Campos(Ancho(linea));
        if (campos.size() != 7) {
            std::fprintf(stderr, "línea sin dirección y seis cuadros: %s\n", linea.c_str());
            return 1;
        }
        cajasVistas.clear();
        // The check of a box left by this click waits, as in the desktop
        // window's driver, until the next key or the next turn of the loop.
        SendMessageW(calculadora->ControlDe("OptDatum(" + Utf8(campos[0]) + ")"), BM_CLICK, 0, 0);
        for (int i = 0; i < 6; ++i) {
            const HWND cuadro = calculadora->ControlDe(ventana::kCuadrosEntrada[i]);
            SetFocus(cuadro);
            SetWindowTextW(cuadro, L"");
            for (const wchar_t c : campos[static_cast<std::size_t>(i) + 1]) {
                SendMessageW(cuadro, WM_CHAR, c, 1);
            }
            Tabulador(false);
            Bombear();
        }
        SendMessageW(calculadora->ControlDe("cmdTransformar"), BM_CLICK, 0, 0);
        Bombear();
        std::string salida;
        for (std::size_t i = 0; i < cajasVistas.size(); ++i) {
            if (i > 0) {
                salida += '|';
            }
            salida += cajasVistas[i];
        }
        for (const char* resultado : ventana::kRotulosResultado) {
            salida += '\t';
            salida += Utf8(TextoDe(calculadora->ControlDe(resultado)));
        }
        Escribir(salida);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
    std::string modo;
    for (int i = 1; i < argc; ++i) {
        const std::string argumento(argv[i]);
        if (argumento == "--sin-cerrar") {
            cerrarCajas = false;
        } else if (argumento == "--esperar" && i + 1 < argc) {
            espera = static_cast<DWORD>(std::stoul(argv[++i]) * 1000);
        } else if (argumento == "--disposicion" || argumento == "--tabulador" || argumento == "--acerca") {
            modo = argumento;
        } else {
            std::fprintf(stderr, "guion-ventana: opción desconocida: %s\n", argv[i]);
            return 2;
        }
    }
    calculadora = VentanaCalculadora::Crear(GetModuleHandleW(nullptr));
    if (calculadora->Ventana() == nullptr) {
        std::fprintf(stderr, "guion-ventana: no se creó la ventana\n");
        return 1;
    }
    ShowWindow(calculadora->Ventana(), SW_SHOWNORMAL);
    SetForegroundWindow(calculadora->Ventana());
    Bombear();
    gancho = SetWindowsHookExW(WH_CBT, AlAbrir, nullptr, GetCurrentThreadId());
    int estado = 0;
    if (modo == "--disposicion") {
        Disposicion();
    } else if (modo == "--tabulador") {
        Tabulaciones();
    } else if (modo == "--acerca") {
        cerrarCajas = false;
        SendMessageW(calculadora->ControlDe("cmdInfo"), BM_CLICK, 0, 0);
    } else {
        estado = Guion();
    }
    Esperar(espera);
    UnhookWindowsHookEx(gancho);
    return estado;
}
