// FmCalculadora: the calculator's one window.
//
// The window holds all the state there is: the six input boxes of the point
// (south latitude and west longitude in degrees, minutes and seconds), the
// four option buttons of the direction, the two labels naming the source and
// the target datum, and the six result labels. It gathers the inputs, calls
// the transformation core and writes the result texts; every action is a
// handler of a user event, named after its control and event.
//
// The layout is fixed, in twips of the original design (15 to a pixel); the
// window assumes the application settings of PrepararAplicacion.
//
// Where each part lives:
//   DisposicionVentana   the layout table: controls, client area, caption,
//                        the About box's lines (data only)
//   FmCalculadora.cpp    the window built from that table: controls, focus
//                        order, which handler each event reaches
//   AspectoVentana       the look: style, palette, fonts, icon, banner, the
//                        message boxes
//   EntradaCuadros       the input boxes: keystroke filter, change of text,
//                        range checks when a box is left
//   ComandosVentana.cpp  the direction handler, "Transformar" and its
//                        results, "?" and "Salida"
#pragma once

#include "ComprobacionEntrada.h"
#include "DisposicionVentana.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

class QApplication;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kestrova {

using ventana::kTituloAplicacion;

// The line height of the default font, in pixels: the height of every label
// that follows its caption.
inline constexpr int kAltoLinea = 13;

// The default dialog font: DejaVu Sans (any sans-serif face where it is
// missing) at the largest pixel size whose line is kAltoLinea pixels high.
QFont FuenteDialogo();

// The font of the "?" button: "MS Sans Serif" 9.75 pt bold, or a sans-serif
// face of that size where that face is missing.
QFont FuenteInfo();

// What the fixed layout relies on, for every desktop alike: the Fusion style
// with its own palette, the default dialog font, the application's name and
// version, and the window icon. Call once, before the window is built.
void PrepararAplicacion(QApplication& Aplicacion);

class FmCalculadora : public QWidget {
    Q_OBJECT

public:
    explicit FmCalculadora(QWidget* parent = nullptr);

    // The six lines of the About box joined by CR LF.
    static QString TextoAcercaPrograma();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void ConstruirControles();
    void ConectarEventos();

    // Handlers, one per control and event.
    void OptDatum_Click(std::int16_t Index);
    void txtLat_KeyPress(std::int16_t Index, std::int16_t& KeyAscii);
    void txtLon_KeyPress(std::int16_t Index, std::int16_t& KeyAscii);
    void txtLat_Change(std::int16_t Index);
    void txtLon_Change(std::int16_t Index);
    bool txtLat_LostFocus(std::int16_t Index);  // true when the value is accepted
    bool txtLon_LostFocus(std::int16_t Index);
    void cmdTransformar_Click();
    void cmdInfo_Click();
    void cmdSalida_Click();

    // Routines of the window.
    void LimpiaDatos();
    void AcercaPrograma();
    void Mensaje(const QString& Texto);

    // The keystroke filter and the lost-focus checks, shared by both arrays.
    bool TeclaEnCuadro(QLineEdit* Cuadro, QKeyEvent* Tecla);
    void CuadroPierdeFoco(QLineEdit* Cuadro, Qt::FocusReason Motivo);
    bool ComprobarCuadrosDejados();
    bool ComprobarCuadro(QLineEdit* Cuadro);
    bool ComprobarCampo(const std::array<QLineEdit*, 3>& Cuadros, Coordenada Cual, std::int16_t Index);

    // Which array a box belongs to, and its index there.
    struct UbicacionCuadro {
        bool Latitud;
        std::int16_t Index;
    };
    std::optional<UbicacionCuadro> Ubicar(const QLineEdit* Cuadro) const;
    void DevolverFoco(QLineEdit* Cuadro);
    void EscribirRotulo(QLabel* Rotulo, const QString& Texto);

    std::array<QRadioButton*, 4> OptDatum_{};
    std::array<QLineEdit*, 3> txtLat_{};
    std::array<QLineEdit*, 3> txtLon_{};
    std::array<QLabel*, 2> lblDatum_{};
    QLabel* lblLatitud_ = nullptr;
    QLabel* lblLongitud_ = nullptr;
    QLabel* lblError_ = nullptr;
    QLabel* lblZona_ = nullptr;
    QLabel* LblNorte_ = nullptr;
    QLabel* lblEste_ = nullptr;
    QPushButton* cmdTransformar_ = nullptr;
    QPushButton* cmdInfo_ = nullptr;
    QPushButton* cmdSalida_ = nullptr;

    // Boxes that the focus has left and whose check has yet to run, oldest
    // first. A check shows a modal box, which must not open in the middle of
    // the toolkit's focus change, so it runs right after it, and at the
    // latest before the next key or click of the user takes effect.
    std::deque<QPointer<QLineEdit>> cuadrosDejados_;
    bool comprobando_ = false;      // a check (and maybe its message) is running
    bool devolviendoFoco_ = false;  // the program is giving a refused box the focus back
};

}  // namespace kestrova
