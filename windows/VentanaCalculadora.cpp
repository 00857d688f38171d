#include "VentanaCalculadora.h"

#include "CuadroDejado.h"
#include "DisposicionVentana.h"
#include "ParametrosTransformacion.h"
#include "PuntoTransformado.h"
#include "SeparadoresSistema.h"
#include "TeclasCuadros.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace kestrova::win32 {

using namespace ventana;

namespace {

constexpr wchar_t kClase[] = L"FmCalculadora";
// The check of the boxes left, run once the focus has moved.
constexpr UINT kComprobarDejados = WM_APP + 1;
// Control identifiers: 100 and up, never IDOK or IDCANCEL, which Enter and
// Escape send (no button is the default or the cancel one).
constexpr int kPrimerId = 100;

// The tab index that orders a control among its siblings: its own, or for a
// container the first of the controls it holds, so that Win32's order (the
// siblings' z-order, containers entered in turn) is the table's.
int OrdenTabulacion(const Control& Elegido)
{
    int orden = Elegido.TabIndex < 0 ? 1000 : Elegido.TabIndex;
    if (Elegido.Clase != Tipo::Marco) {
        return orden;
    }
    for (const Control& control : ControlesVentana()) {
        if (std::string_view(control.Contenedor) == Elegido.Nombre) {
            orden = std::min(orden, OrdenTabulacion(control));
        }
    }
    return orden;
}

}  // namespace

std::wstring TextoDe(HWND Control)
{
    const int longitud = GetWindowTextLengthW(Control);
    std::wstring texto(static_cast<std::size_t>(longitud) + 1, L'\0');
    const int leidos = GetWindowTextW(Control, texto.data(), longitud + 1);
    texto.resize(static_cast<std::size_t>(std::max(leidos, 0)));
    return texto;
}

std::wstring Ancho(std::string_view Texto)
{
    if (Texto.empty()) {
        return {};
    }
    const int longitud = static_cast<int>(Texto.size());
    const int cuantos = MultiByteToWideChar(CP_UTF8, 0, Texto.data(), longitud, nullptr, 0);
    std::wstring ancho(static_cast<std::size_t>(cuantos), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Texto.data(), longitud, ancho.data(), cuantos);
    return ancho;
}

std::string Utf8(std::wstring_view Texto)
{
    if (Texto.empty()) {
        return {};
    }
    const int longitud = static_cast<int>(Texto.size());
    const int cuantos = WideCharToMultiByte(CP_UTF8, 0, Texto.data(), longitud, nullptr, 0, nullptr, nullptr);
    std::string texto(static_cast<std::size_t>(cuantos), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Texto.data(), longitud, texto.data(), cuantos, nullptr, nullptr);
    return texto;
}

VentanaCalculadora* VentanaCalculadora::Crear(HINSTANCE Instancia)
{
    INITCOMMONCONTROLSEX comunes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&comunes);

    WNDCLASSEXW clase{};
    clase.cbSize = sizeof clase;
    clase.lpfnWndProc = Procedimiento;
    clase.hInstance = Instancia;
    clase.hIcon = LoadIconW(Instancia, MAKEINTRESOURCEW(kIdIcono));
    clase.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    clase.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    clase.lpszClassName = kClase;
    RegisterClassExW(&clase);

    auto* calculadora = new VentanaCalculadora;
    calculadora->instancia_ = Instancia;
    // A fixed border: the layout does not follow a change of size.
    const DWORD estilo = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    CreateWindowExW(WS_EX_CONTROLPARENT, kClase, Ancho(kTituloVentana).c_str(), estilo, CW_USEDEFAULT, CW_USEDEFAULT,
                    Pixeles(kAnchoCliente), Pixeles(kAltoCliente), nullptr, nullptr, Instancia, calculadora);
    return calculadora;
}

int VentanaCalculadora::Escala(int Twips) const
{
    return MulDiv(Pixeles(Twips), static_cast<int>(dpi_), 96);
}

HWND VentanaCalculadora::ControlDe(const std::string& Nombre) const
{
    for (const ControlCreado& control : controles_) {
        if (control.Datos->Nombre == Nombre) {
            return control.Ventana;
        }
    }
    return nullptr;
}

std::string VentanaCalculadora::NombreDe(HWND Control) const
{
    if (Control == ventana_) {
        return "FmCalculadora";
    }
    for (const ControlCreado& control : controles_) {
        if (control.Ventana == Control) {
            return control.Datos->Nombre;
        }
    }
    return {};
}

void VentanaCalculadora::CrearFuentes()
{
    if (fuente_ != nullptr) {
        DeleteObject(fuente_);
        DeleteObject(fuenteInfo_);
    }
    // The form's font, MS Sans Serif 8 points: a line 13 pixels high at 96
    // DPI (a positive height is the line's), which the layout's labels are
    // made for, in whatever face stands for it where it is missing (Windows
    // draws it with Microsoft Sans Serif at any DPI). The system's message
    // font is wider and clips the captions at the table's sizes.
    LOGFONTW dialogo{};
    dialogo.lfHeight = MulDiv(13, static_cast<int>(dpi_), 96);
    dialogo.lfWeight = FW_NORMAL;
    dialogo.lfCharSet = DEFAULT_CHARSET;
    wcscpy(dialogo.lfFaceName, L"MS Sans Serif");
    fuente_ = CreateFontIndirectW(&dialogo);
    // Where the face that stands for it is wider (Wine draws every face with
    // the system's DejaVu Sans), a smaller size, so that the option
    // buttons' captions fit their width beside the button's circle.
    const HDC dc = GetDC(nullptr);
    const int circulo = GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi_) + MulDiv(4, static_cast<int>(dpi_), 96);
    for (bool cabe = false; !cabe && dialogo.lfHeight > MulDiv(9, static_cast<int>(dpi_), 96);) {
        const HGDIOBJ antes = SelectObject(dc, fuente_);
        cabe = true;
        for (const Control& control : ControlesVentana()) {
            if (control.Clase == Tipo::Opcion) {
                const std::wstring texto = Ancho(control.Texto);
                SIZE medida{};
                GetTextExtentPoint32W(dc, texto.c_str(), static_cast<int>(texto.size()), &medida);
                cabe = cabe && circulo + medida.cx <= Escala(control.Width);
            }
        }
        SelectObject(dc, antes);
        if (!cabe) {
            DeleteObject(fuente_);
            --dialogo.lfHeight;
            fuente_ = CreateFontIndirectW(&dialogo);
        }
    }
    ReleaseDC(nullptr, dc);
    // "?": MS Sans Serif 9.75 points, bold.
    LOGFONTW info{};
    info.lfHeight = -MulDiv(975, static_cast<int>(dpi_), 7200);
    info.lfWeight = FW_BOLD;
    info.lfCharSet = DEFAULT_CHARSET;
    wcscpy(info.lfFaceName, L"MS Sans Serif");
    fuenteInfo_ = CreateFontIndirectW(&info);
}

void VentanaCalculadora::ConstruirControles()
{
    CrearFuentes();
    std::map<std::string, HWND> contenedores{{"", ventana_}};
    // The controls in the order of their tab indexes, which is Win32's
    // (the siblings' z-order). Containers come before what they hold: a
    // frame's tab index is the least of its own controls' (OrdenTabulacion),
    // and at a tie the stable sort keeps the table's order, which lists it first.
    std::vector<const Control*> creacion;
    for (const Control& control : ControlesVentana()) {
        creacion.push_back(&control);
    }
    std::stable_sort(creacion.begin(), creacion.end(), [](const Control* a, const Control* b) {
        return OrdenTabulacion(*a) < OrdenTabulacion(*b);
    });

    int id = kPrimerId;
    bool primeraOpcion = true;
    bool tras = false;  // the control after the option buttons starts a new group
    for (const Control* control : creacion) {
        const HWND contenedor = contenedores.at(control->Contenedor);
        const std::wstring texto = Ancho(control->Texto);
        DWORD estilo = WS_CHILD | WS_VISIBLE;
        DWORD extendido = 0;
        const wchar_t* clase = L"STATIC";
        switch (control->Clase) {
        case Tipo::Marco:
            clase = L"BUTTON";
            estilo |= BS_GROUPBOX;
            extendido |= WS_EX_CONTROLPARENT;
            break;
        case Tipo::Imagen:
            estilo |= SS_BITMAP | SS_REALSIZECONTROL;
            break;
        case Tipo::Opcion:
            clase = L"BUTTON";
            estilo |= BS_AUTORADIOBUTTON;
            if (primeraOpcion) {
                estilo |= WS_GROUP | WS_TABSTOP;
                primeraOpcion = false;
            }
            break;
        case Tipo::Rotulo:
            estilo |= SS_NOPREFIX;
            if ((control->Ajustes & Centrado) != 0) {
                estilo |= SS_CENTER;
            }
            if ((control->Ajustes & Borde) != 0) {
                estilo |= SS_SUNKEN | SS_CENTERIMAGE;
            }
            break;
        case Tipo::Cuadro:
            clase = L"EDIT";
            estilo |= WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
            extendido |= WS_EX_CLIENTEDGE;
            break;
        case Tipo::Boton:
            clase = L"BUTTON";
            estilo |= WS_TABSTOP | BS_PUSHBUTTON;
            break;
        }
        if (control->Clase != Tipo::Opcion && !primeraOpcion && !tras) {
            estilo |= WS_GROUP;
            tras = true;
        }
        const HWND hwnd = CreateWindowExW(extendido, clase, texto.c_str(), estilo, 0, 0, 0, 0, contenedor,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instancia_, nullptr);
        if (control->Clase == Tipo::Marco) {
            contenedores[control->Nombre] = hwnd;
            // A group box sends its controls' notifications to itself: on to the window.
            SetWindowSubclass(hwnd, ProcedimientoMarco, 0, reinterpret_cast<DWORD_PTR>(this));
        }
        if (control->Clase == Tipo::Imagen) {
            SendMessageW(hwnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(banner_));
        }
        if (control->Clase == Tipo::Opcion && (control->Ajustes & Seleccionado) != 0) {
            SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        }
        if (control->Clase == Tipo::Cuadro) {
            SendMessageW(hwnd, EM_LIMITTEXT, static_cast<WPARAM>(control->LongitudMaxima), 0);
            SetWindowSubclass(hwnd, ProcedimientoCuadro, 0, reinterpret_cast<DWORD_PTR>(this));
        }
        controles_.push_back({control, hwnd});
    }
    // The table's order again, for whoever lists the controls: that of the
    // rows in the table's one array.
    std::sort(controles_.begin(), controles_.end(),
              [](const ControlCreado& a, const ControlCreado& b) { return a.Datos < b.Datos; });

    for (int i = 0; i < 4; ++i) {
        OptDatum_[i] = ControlDe("OptDatum(" + std::to_string(i) + ")");
    }
    for (int i = 0; i < 6; ++i) {
        cuadros_[i] = ControlDe(kCuadrosEntrada[i]);
        resultados_[i] = ControlDe(kRotulosResultado[i]);
    }
    lblDatum_[0] = ControlDe("lblDatum(0)");
    lblDatum_[1] = ControlDe("lblDatum(1)");
    cmdTransformar_ = ControlDe("cmdTransformar");
    cmdInfo_ = ControlDe("cmdInfo");
    cmdSalida_ = ControlDe("cmdSalida");
}

void VentanaCalculadora::AjustarAlTexto(HWND Rotulo)
{
    // One line high and as wide as the caption; left and top stay put.
    const HDC dc = GetDC(Rotulo);
    const HGDIOBJ antes = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(Rotulo, WM_GETFONT, 0, 0)));
    const std::wstring texto = TextoDe(Rotulo);
    SIZE medida{};
    GetTextExtentPoint32W(dc, texto.c_str(), static_cast<int>(texto.size()), &medida);
    TEXTMETRICW metricas{};
    GetTextMetricsW(dc, &metricas);
    SelectObject(dc, antes);
    ReleaseDC(Rotulo, dc);
    SetWindowPos(Rotulo, nullptr, 0, 0, medida.cx, metricas.tmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void VentanaCalculadora::Disponer(const RECT* Sugerido)
{
    for (const auto& [control, hwnd] : controles_) {
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(hwnd == cmdInfo_ ? fuenteInfo_ : fuente_), FALSE);
        SetWindowPos(hwnd, nullptr, Escala(control->Left), Escala(control->Top), Escala(control->Width),
                     Escala(control->Height), SWP_NOZORDER | SWP_NOACTIVATE);
        if (control->Clase == Tipo::Rotulo && (control->Ajustes & Automatico) != 0) {
            AjustarAlTexto(hwnd);
        }
    }
    // The client area, centred on the monitor the window is on.
    RECT marco{0, 0, Escala(kAnchoCliente), Escala(kAltoCliente)};
    AdjustWindowRectExForDpi(&marco, static_cast<DWORD>(GetWindowLongPtrW(ventana_, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(ventana_, GWL_EXSTYLE)), dpi_);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(ventana_, MONITOR_DEFAULTTONEAREST), &monitor);
    const int ancho = marco.right - marco.left;
    const int alto = marco.bottom - marco.top;
    const RECT& util = monitor.rcWork;
    // Moved to a monitor of another DPI: where Windows suggests.
    const int x = Sugerido != nullptr ? Sugerido->left : util.left + (util.right - util.left - ancho) / 2;
    const int y = Sugerido != nullptr ? Sugerido->top : util.top + (util.bottom - util.top - alto) / 2;
    SetWindowPos(ventana_, nullptr, x, y, ancho, alto, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK VentanaCalculadora::Procedimiento(HWND Ventana, UINT Mensaje, WPARAM W, LPARAM L)
{
    if (Mensaje == WM_NCCREATE) {
        auto* calculadora = static_cast<VentanaCalculadora*>(reinterpret_cast<CREATESTRUCTW*>(L)->lpCreateParams);
        calculadora->ventana_ = Ventana;
        SetWindowLongPtrW(Ventana, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(calculadora));
    }
    auto* calculadora = reinterpret_cast<VentanaCalculadora*>(GetWindowLongPtrW(Ventana, GWLP_USERDATA));
    if (calculadora == nullptr) {
        return DefWindowProcW(Ventana, Mensaje, W, L);
    }
    return calculadora->Atender(Mensaje, W, L);
}

LRESULT CALLBACK VentanaCalculadora::ProcedimientoMarco(HWND Marco, UINT Mensaje, WPARAM W, LPARAM L, UINT_PTR,
                                                        DWORD_PTR Datos)
{
    auto* calculadora = reinterpret_cast<VentanaCalculadora*>(Datos);
    switch (Mensaje) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        return SendMessageW(calculadora->ventana_, Mensaje, W, L);
    default:
        return DefSubclassProc(Marco, Mensaje, W, L);
    }
}

LRESULT CALLBACK VentanaCalculadora::ProcedimientoCuadro(HWND Cuadro, UINT Mensaje, WPARAM W, LPARAM L, UINT_PTR,
                                                         DWORD_PTR Datos)
{
    auto* calculadora = reinterpret_cast<VentanaCalculadora*>(Datos);
    if (Mensaje == WM_CHAR && !calculadora->TeclaEnCuadro(Cuadro, W)) {
        return 0;
    }
    return DefSubclassProc(Cuadro, Mensaje, W, L);
}

LRESULT VentanaCalculadora::Atender(UINT Mensaje, WPARAM W, LPARAM L)
{
    switch (Mensaje) {
    case WM_CREATE: {
        dpi_ = GetDpiForWindow(ventana_);
        banner_ = static_cast<HBITMAP>(
            LoadImageW(instancia_, MAKEINTRESOURCEW(kIdBanner), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ConstruirControles();
        Disponer();
        OptDatum_Click(0);
        SetFocus(OptDatum_[0]);
        return 0;
    }
    case WM_ACTIVATE:
        // The window keeps the control that had the focus when another
        // window took it, and gives it back when it is active again.
        if (LOWORD(W) == WA_INACTIVE) {
            if (const HWND foco = GetFocus(); foco != nullptr && IsChild(ventana_, foco) != 0) {
                focoGuardado_ = foco;
            }
        } else {
            SetFocus(focoGuardado_ != nullptr ? focoGuardado_ : OptDatum_[0]);
        }
        return 0;
    case WM_DPICHANGED:
        dpi_ = HIWORD(W);
        CrearFuentes();
        Disponer(reinterpret_cast<const RECT*>(L));
        return 0;
    case WM_COMMAND: {
        const auto control = reinterpret_cast<HWND>(L);
        const UINT aviso = HIWORD(W);
        for (int i = 0; i < 4; ++i) {
            if (control == OptDatum_[i] && aviso == BN_CLICKED &&
                SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED && i != sentido_) {
                OptDatum_Click(i);
            }
        }
        if (IndiceCuadro(control) >= 0) {
            if (aviso == EN_CHANGE) {
                LimpiaDatos();
            } else if (aviso == EN_KILLFOCUS) {
                CuadroPierdeFoco(control);
            }
        }
        if (aviso == BN_CLICKED) {
            if (control == cmdTransformar_) {
                cmdTransformar_Click();
            } else if (control == cmdInfo_) {
                cmdInfo_Click();
            } else if (control == cmdSalida_) {
                cmdSalida_Click();
            }
        }
        return 0;
    }
    case kComprobarDejados:
        ComprobarCuadrosDejados();
        return 0;
    case WM_CLOSE:
        DestroyWindow(ventana_);
        return 0;
    case WM_DESTROY:
        cuadrosDejados_.clear();
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(ventana_, Mensaje, W, L);
    }
}

// --- The message boxes --------------------------------------------------------

void VentanaCalculadora::Mensaje(const std::string& Texto)
{
    // The focus leaves the box while the message is up: no check of its own.
    mostrandoMensaje_ = true;
    MessageBoxW(ventana_, Ancho(Texto).c_str(), Ancho(kTituloAplicacion).c_str(), MB_OK);
    mostrandoMensaje_ = false;
}

// --- Direction, transform command and results ----------------------------------

void VentanaCalculadora::EscribirRotulo(HWND Rotulo, const std::string& Texto)
{
    SetWindowTextW(Rotulo, Ancho(Texto).c_str());
    for (const ControlCreado& control : controles_) {
        if (control.Ventana == Rotulo && control.Datos->Clase == Tipo::Rotulo &&
            (control.Datos->Ajustes & Automatico) != 0) {
            AjustarAlTexto(Rotulo);
        }
    }
}

void VentanaCalculadora::OptDatum_Click(int Index)
{
    sentido_ = Index;
    if (const std::optional<SentidoTransformacion> sentido = SentidoDeIndice(Index)) {
        const DatosSentido& datos = DatosDeSentido(*sentido);
        EscribirRotulo(lblDatum_[0], std::string(datos.DatumOrigen));
        EscribirRotulo(lblDatum_[1], std::string(datos.DatumDestino));
    }
    LimpiaDatos();
}

void VentanaCalculadora::LimpiaDatos()
{
    for (const HWND resultado : resultados_) {
        if (resultado != nullptr && GetWindowTextLengthW(resultado) > 0) {
            SetWindowTextW(resultado, L"");
        }
    }
}

void VentanaCalculadora::cmdTransformar_Click()
{
    if (!ComprobarCuadrosDejados()) {
        return;
    }
    LimpiaDatos();
    std::optional<SentidoTransformacion> sentido;
    for (int i = 0; i < 4 && !sentido; ++i) {
        if (SendMessageW(OptDatum_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
            sentido = SentidoDeIndice(i);
        }
    }
    std::array<std::string, 6> cuadros;
    for (std::size_t i = 0; i < cuadros.size(); ++i) {
        cuadros[i] = Utf8(TextoDe(cuadros_[i]));
    }
    const PuntoTransformado punto =
        TransformarCuadros(sentido, Utf8(TextoDe(lblDatum_[0])), Utf8(TextoDe(lblDatum_[1])),
                           {cuadros[0], cuadros[1], cuadros[2], cuadros[3], cuadros[4], cuadros[5]});
    switch (punto.Desenlace) {
    case DesenlacePunto::SinGrados:
        break;
    case DesenlacePunto::Rechazado:
        LimpiaDatos();
        Mensaje(punto.Mensaje);
        break;
    case DesenlacePunto::Transformado: {
        const std::array<std::string, 6> textos =
            TextosEnRotulos(TextosDeResultado(punto.Resultado, SeparadoresDelSistema()));
        for (std::size_t i = 0; i < textos.size(); ++i) {
            SetWindowTextW(resultados_[i], Ancho(textos[i]).c_str());
        }
        break;
    }
    }
}

void VentanaCalculadora::cmdInfo_Click()
{
    if (!ComprobarCuadrosDejados()) {
        return;
    }
    std::string lineas;
    for (const char* linea : kLineasAcerca) {
        lineas += lineas.empty() ? "" : "\r\n";
        lineas += linea;
    }
    mostrandoMensaje_ = true;
    MessageBoxW(ventana_, Ancho(lineas).c_str(), Ancho(kTituloAcerca).c_str(), MB_OK | MB_ICONINFORMATION);
    mostrandoMensaje_ = false;
}

void VentanaCalculadora::cmdSalida_Click()
{
    if (!ComprobarCuadrosDejados()) {
        return;
    }
    DestroyWindow(ventana_);
}

// --- The input boxes ------------------------------------------------------------

int VentanaCalculadora::IndiceCuadro(HWND Cuadro) const
{
    for (int i = 0; i < 6; ++i) {
        if (Cuadro != nullptr && cuadros_[i] == Cuadro) {
            return i;
        }
    }
    return -1;
}

bool VentanaCalculadora::TeclaEnCuadro(HWND Cuadro, WPARAM& Caracter)
{
    // The check of a box that the focus has left comes before any key that
    // follows; when it refuses, the focus is back in that box and the key is
    // dropped.
    if (!cuadrosDejados_.empty() && !ComprobarCuadrosDejados()) {
        return false;
    }
    // The editing keys that type no character (Ctrl+C, Ctrl+V...) pass.
    if (Caracter < 0x20 && Caracter != 8) {
        return true;
    }
    if (Caracter > 0x7FFF) {
        return false;
    }
    const int indice = IndiceCuadro(Cuadro);
    auto KeyAscii = static_cast<std::int16_t>(Caracter);
    if (!Numerico(static_cast<std::int16_t>(indice % 3), KeyAscii)) {
        return false;
    }
    Caracter = static_cast<WPARAM>(KeyAscii);
    return true;
}

void VentanaCalculadora::CuadroPierdeFoco(HWND Cuadro)
{
    // A message box opening takes the focus from the box, and so does the
    // program giving a refused box the focus back: no check then.
    if (mostrandoMensaje_ || devolviendoFoco_ || IsWindowVisible(ventana_) == 0) {
        return;
    }
    if (!cuadrosDejados_.empty() && cuadrosDejados_.back() == Cuadro) {
        return;
    }
    cuadrosDejados_.push_back(Cuadro);
    PostMessageW(ventana_, kComprobarDejados, 0, 0);
}

bool VentanaCalculadora::ComprobarCuadrosDejados()
{
    if (comprobando_) {
        return false;
    }
    comprobando_ = true;
    bool aceptado = true;
    while (aceptado && !cuadrosDejados_.empty()) {
        const HWND cuadro = cuadrosDejados_.front();
        cuadrosDejados_.pop_front();
        aceptado = ComprobarCuadro(cuadro);
    }
    // The focus is back in the refused box: the boxes left after it are
    // checked again when the user leaves them.
    cuadrosDejados_.clear();
    comprobando_ = false;
    return aceptado;
}

bool VentanaCalculadora::ComprobarCuadro(HWND Cuadro)
{
    const int indice = IndiceCuadro(Cuadro);
    if (indice < 0) {
        return true;
    }
    const std::wstring antes = TextoDe(Cuadro);
    const CuadroComprobado comprobado = ComprobarCuadroDejado(indice < 3 ? Coordenada::Latitud : Coordenada::Longitud,
                                                              static_cast<std::int16_t>(indice % 3), Utf8(antes));
    const std::wstring reescrito = Ancho(comprobado.Texto);
    if (reescrito != antes) {
        // The rewritten seconds may be longer than the box's limit.
        SendMessageW(Cuadro, EM_LIMITTEXT, 0, 0);
        SetWindowTextW(Cuadro, reescrito.c_str());
        for (const ControlCreado& control : controles_) {
            if (control.Ventana == Cuadro) {
                SendMessageW(Cuadro, EM_LIMITTEXT, static_cast<WPARAM>(control.Datos->LongitudMaxima), 0);
            }
        }
    }
    if (!comprobado.Aceptado) {
        Mensaje(comprobado.Mensaje);
        devolviendoFoco_ = true;
        SetFocus(Cuadro);
        devolviendoFoco_ = false;
    }
    return comprobado.Aceptado;
}

}  // namespace kestrova::win32
