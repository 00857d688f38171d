// The input boxes' behaviour: the keystroke filter Numerico on every key, the
// results emptied on every change of text, and the range checks when the
// focus leaves a box, run from a queue right after the focus change.
#include "FmCalculadora.h"

#include "CuadroDejado.h"
#include "EntradaCuadros.h"
#include "TeclasCuadros.h"
#include "TextoUtf8.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

namespace kestrova {

using namespace ventana;

namespace ventana {

QValidator::State LongitudMaxima::validate(QString& Texto, int& Posicion) const
{
    if (libre_ || Texto.size() <= maximo_) {
        return Acceptable;
    }
    const qsizetype sobra = Texto.size() - maximo_;
    const qsizetype desde = std::max<qsizetype>(0, Posicion - sobra);
    Texto.remove(desde, sobra);
    Posicion = static_cast<int>(desde);
    return Acceptable;
}

LongitudMaxima* LongitudDe(const QLineEdit* Cuadro)
{
    return dynamic_cast<LongitudMaxima*>(Cuadro->findChild<QValidator*>(QString(), Qt::FindDirectChildrenOnly));
}

}  // namespace ventana

namespace {

// The editing shortcuts of a text box; keys that type no character.
bool EsAtajoDeEdicion(const QKeyEvent* Tecla)
{
    static const QKeySequence::StandardKey kAtajos[] = {
        QKeySequence::Copy,       QKeySequence::Cut,      QKeySequence::Paste,
        QKeySequence::SelectAll,  QKeySequence::Undo,     QKeySequence::Redo,
        QKeySequence::Deselect,   QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteCompleteLine,
    };
    return std::any_of(std::begin(kAtajos), std::end(kAtajos),
                       [Tecla](QKeySequence::StandardKey atajo) { return Tecla->matches(atajo); });
}

// The key that types `Texto`, for a key event rewritten by the filter.
int TeclaDe(const QString& Texto)
{
    if (Texto.size() != 1) {
        return Qt::Key_unknown;
    }
    const char16_t c = Texto.at(0).unicode();
    if (c >= u'0' && c <= u'9') {
        return Qt::Key_0 + (c - u'0');
    }
    if (c == u'.') {
        return Qt::Key_Period;
    }
    if (c == u'\b') {
        return Qt::Key_Backspace;
    }
    return Qt::Key_unknown;
}

}  // namespace

void FmCalculadora::txtLat_KeyPress(std::int16_t Index, std::int16_t& KeyAscii)
{
    if (!Numerico(Index, KeyAscii)) {
        KeyAscii = 0;
    }
}

void FmCalculadora::txtLon_KeyPress(std::int16_t Index, std::int16_t& KeyAscii)
{
    if (!Numerico(Index, KeyAscii)) {
        KeyAscii = 0;
    }
}

void FmCalculadora::txtLat_Change(std::int16_t)
{
    LimpiaDatos();
}

void FmCalculadora::txtLon_Change(std::int16_t)
{
    LimpiaDatos();
}

bool FmCalculadora::TeclaEnCuadro(QLineEdit* Cuadro, QKeyEvent* Tecla)
{
    // The check of a box that the focus has left comes before any key that
    // follows; when it refuses, the focus is back in that box and the key is
    // dropped.
    if (!cuadrosDejados_.empty() && !ComprobarCuadrosDejados()) {
        return true;
    }
    // Keys that produce no character, focus moves and editing shortcuts work
    // as in any text box. Delete yields a control character on X11, but it
    // is an editing key, not a typed character.
    const QString texto = Tecla->text();
    if (texto.isEmpty() || Tecla->key() == Qt::Key_Tab || Tecla->key() == Qt::Key_Backtab ||
        Tecla->key() == Qt::Key_Delete || EsAtajoDeEdicion(Tecla)) {
        return false;
    }
    const std::optional<UbicacionCuadro> ubicacion = Ubicar(Cuadro);
    if (!ubicacion) {
        return false;
    }
    // Every character passes the filter; a 16-bit character code beyond the
    // signed range is no character of a number.
    QString admitido;
    for (const QChar caracter : texto) {
        if (caracter.unicode() > 0x7FFF) {
            continue;
        }
        auto KeyAscii = static_cast<std::int16_t>(caracter.unicode());
        if (ubicacion->Latitud) {
            txtLat_KeyPress(ubicacion->Index, KeyAscii);
        } else {
            txtLon_KeyPress(ubicacion->Index, KeyAscii);
        }
        if (KeyAscii != 0) {
            admitido += QChar(static_cast<char16_t>(KeyAscii));
        }
    }
    // A full box refuses further typing (backspace aside).
    const LongitudMaxima* longitud = LongitudDe(Cuadro);
    if (longitud != nullptr && admitido != QStringLiteral("\b") && !Cuadro->hasSelectedText() &&
        Cuadro->text().size() + admitido.size() > longitud->Maximo()) {
        return true;
    }
    if (admitido == texto) {
        return false;  // the box takes the key as it came
    }
    if (!admitido.isEmpty()) {
        // The character that the filter rewrote (a comma become a period).
        QKeyEvent reescrita(QEvent::KeyPress, TeclaDe(admitido), Qt::NoModifier, admitido, Tecla->isAutoRepeat());
        QCoreApplication::sendEvent(Cuadro, &reescrita);
    }
    return true;
}

void FmCalculadora::CuadroPierdeFoco(QLineEdit* Cuadro, Qt::FocusReason Motivo)
{
    // A message box opening, a switch to another application or a context
    // menu opening takes the focus from the window for a while, but the focus
    // has not moved on inside it: no check. Nor when the program gives a
    // refused box the focus back, which would otherwise start an endless
    // alternation of two refused boxes' messages.
    if (Motivo == Qt::ActiveWindowFocusReason || Motivo == Qt::PopupFocusReason || devolviendoFoco_ ||
        !isVisible()) {
        return;
    }
    if (!cuadrosDejados_.empty() && cuadrosDejados_.back() == Cuadro) {
        return;
    }
    cuadrosDejados_.push_back(Cuadro);
    QTimer::singleShot(0, this, [this] { ComprobarCuadrosDejados(); });
}

bool FmCalculadora::ComprobarCuadrosDejados()
{
    if (comprobando_) {
        return false;  // from within a check's own message
    }
    if (!isVisible()) {
        cuadrosDejados_.clear();  // the program is ending: nothing more runs
        return true;
    }
    comprobando_ = true;
    bool aceptado = true;
    while (aceptado && !cuadrosDejados_.empty()) {
        const QPointer<QLineEdit> cuadro = cuadrosDejados_.front();
        cuadrosDejados_.pop_front();
        if (cuadro) {
            aceptado = ComprobarCuadro(cuadro);
        }
    }
    // The focus is back in the refused box: the boxes left after it are
    // checked again when the user leaves them.
    cuadrosDejados_.clear();
    comprobando_ = false;
    return aceptado;
}

bool FmCalculadora::ComprobarCuadro(QLineEdit* Cuadro)
{
    const std::optional<UbicacionCuadro> ubicacion = Ubicar(Cuadro);
    if (!ubicacion) {
        return true;
    }
    return ubicacion->Latitud ? txtLat_LostFocus(ubicacion->Index) : txtLon_LostFocus(ubicacion->Index);
}

bool FmCalculadora::txtLat_LostFocus(std::int16_t Index)
{
    return ComprobarCampo(txtLat_, Coordenada::Latitud, Index);
}

bool FmCalculadora::txtLon_LostFocus(std::int16_t Index)
{
    return ComprobarCampo(txtLon_, Coordenada::Longitud, Index);
}

bool FmCalculadora::ComprobarCampo(const std::array<QLineEdit*, 3>& Cuadros, Coordenada Cual, std::int16_t Index)
{
    if (Index < 0 || Index > 2) {
        return true;
    }
    QLineEdit* cuadro = Cuadros[static_cast<std::size_t>(Index)];
    // A seconds box comes back in its text form before its message, whether
    // or not it passes.
    const CuadroComprobado comprobado = ComprobarCuadroDejado(Cual, Index, cuadro->text().toStdString());
    const QString reescrito = QString::fromStdString(comprobado.Texto);
    if (reescrito != cuadro->text()) {
        LongitudMaxima* longitud = LongitudDe(cuadro);
        if (longitud != nullptr) {
            longitud->Libre(true);
        }
        cuadro->setText(reescrito);
        if (longitud != nullptr) {
            longitud->Libre(false);
        }
    }
    if (!comprobado.Aceptado) {
        Mensaje(Texto(comprobado.Mensaje));
        DevolverFoco(cuadro);
    }
    return comprobado.Aceptado;
}

std::optional<FmCalculadora::UbicacionCuadro> FmCalculadora::Ubicar(const QLineEdit* Cuadro) const
{
    for (std::size_t i = 0; i < txtLat_.size(); ++i) {
        if (txtLat_[i] == Cuadro) {
            return UbicacionCuadro{true, static_cast<std::int16_t>(i)};
        }
        if (txtLon_[i] == Cuadro) {
            return UbicacionCuadro{false, static_cast<std::int16_t>(i)};
        }
    }
    return std::nullopt;
}

void FmCalculadora::DevolverFoco(QLineEdit* Cuadro)
{
    devolviendoFoco_ = true;
    Cuadro->setFocus(Qt::OtherFocusReason);
    devolviendoFoco_ = false;
}

}  // namespace kestrova
