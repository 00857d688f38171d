// VentanaCalculadora: the calculator's window as a native Win32 program, no
// toolkit, built from the layout table of formulario/ (DisposicionVentana):
// EDIT boxes with their maximum length and the keystroke filter Numerico on
// WM_CHAR, radio buttons in their group, group boxes as the frames, STATIC
// labels, push buttons that are never the default one, the banner from the
// program's resources. Positions and sizes are the table's twips at 96 DPI,
// scaled with the monitor's DPI. Results and messages come from the texts
// layer, as in every window of the calculator; the check of a box when it is
// left from formulario/ (ComprobarCuadroDejado).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "DisposicionVentana.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::win32 {

// The resources of the program (windows/kestrova.rc).
inline constexpr int kIdIcono = 1;
inline constexpr int kIdBanner = 2;

// UTF-8 and UTF-16, for the texts layer and the window's controls.
std::wstring Ancho(std::string_view Texto);
std::string Utf8(std::wstring_view Texto);
// A control's text, whole.
std::wstring TextoDe(HWND Control);

class VentanaCalculadora {
public:
    // Registers the window class and creates the window, hidden; the
    // caller shows it.
    static VentanaCalculadora* Crear(HINSTANCE Instancia);

    HWND Ventana() const { return ventana_; }
    // The control of the layout table named `Nombre`, or null.
    HWND ControlDe(const std::string& Nombre) const;
    // The table's name of a control, or empty.
    std::string NombreDe(HWND Control) const;
    // Each control of the table with its window, in the table's order.
    struct ControlCreado {
        const ventana::Control* Datos;  // its row of the table
        HWND Ventana;
    };
    const std::vector<ControlCreado>& Controles() const { return controles_; }
    UINT Dpi() const { return dpi_; }

    // The message loop's filter: Tab and Shift+Tab between the controls.
    bool MensajeDeDialogo(MSG& Mensaje) { return IsDialogMessageW(ventana_, &Mensaje) != 0; }

private:
    static LRESULT CALLBACK Procedimiento(HWND Ventana, UINT Mensaje, WPARAM W, LPARAM L);
    static LRESULT CALLBACK ProcedimientoCuadro(HWND Cuadro, UINT Mensaje, WPARAM W, LPARAM L, UINT_PTR, DWORD_PTR);
    static LRESULT CALLBACK ProcedimientoMarco(HWND Marco, UINT Mensaje, WPARAM W, LPARAM L, UINT_PTR, DWORD_PTR);

    LRESULT Atender(UINT Mensaje, WPARAM W, LPARAM L);
    void ConstruirControles();
    // Every control at its place for the DPI; the window centred on its
    // monitor, or at the place Windows suggests.
    void Disponer(const RECT* Sugerido = nullptr);
    void CrearFuentes();
    void AjustarAlTexto(HWND Rotulo);
    int Escala(int Twips) const;

    void Mensaje(const std::string& Texto);
    void OptDatum_Click(int Index);
    void LimpiaDatos();
    void cmdTransformar_Click();
    void cmdInfo_Click();
    void cmdSalida_Click();
    void CuadroPierdeFoco(HWND Cuadro);
    bool ComprobarCuadrosDejados();
    bool ComprobarCuadro(HWND Cuadro);
    // Which box: 0 to 2 of the latitude, 3 to 5 of the longitude; -1 none.
    int IndiceCuadro(HWND Cuadro) const;
    bool TeclaEnCuadro(HWND Cuadro, WPARAM& Caracter);
    void EscribirRotulo(HWND Rotulo, const std::string& Texto);

    HWND ventana_ = nullptr;
    HINSTANCE instancia_ = nullptr;
    UINT dpi_ = 96;
    HFONT fuente_ = nullptr;
    HFONT fuenteInfo_ = nullptr;
    HBITMAP banner_ = nullptr;
    std::vector<ControlCreado> controles_;
    HWND OptDatum_[4] = {};
    HWND cuadros_[6] = {};  // txtLat(0..2), txtLon(0..2)
    HWND lblDatum_[2] = {};
    HWND resultados_[6] = {};  // lblLatitud, lblLongitud, lblZona, LblNorte, lblEste, lblError
    HWND cmdTransformar_ = nullptr;
    HWND cmdInfo_ = nullptr;
    HWND cmdSalida_ = nullptr;
    int sentido_ = 0;  // the selected option button
    std::deque<HWND> cuadrosDejados_;
    bool comprobando_ = false;
    bool devolviendoFoco_ = false;
    bool mostrandoMensaje_ = false;
    HWND focoGuardado_ = nullptr;
};

}  // namespace kestrova::win32
