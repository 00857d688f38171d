// The calculator window on a real X server: layout, start-up state, focus
// order, directions, the transform command and its texts, the About box and
// the exit. Every modal box is closed by the test.
#include "ApoyoVentana.h"
#include "CajasModales.h"
#include "FmCalculadora.h"

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <memory>

using kestrova::FmCalculadora;
using kestrova::prueba::CajaVista;
using kestrova::prueba::CerradorCajas;
using kestrova::prueba::kCuadros;

namespace {

// A result text written with the period as decimal separator and the comma
// between digit groups, in the user's regional separators.
QString ConSeparadoresDelSistema(const QString& texto)
{
    const QLocale local = QLocale::system();
    QString resultado;
    for (const QChar c : texto) {
        if (c == QLatin1Char('.')) {
            resultado += local.decimalPoint();
        } else if (c == QLatin1Char(',')) {
            resultado += local.groupSeparator();
        } else {
            resultado += c;
        }
    }
    return resultado;
}

// A label as wide as its caption: its advance, or its ink where that reaches
// further, so that nothing of it is cut.
bool AjustadoAlTexto(const QLabel* rotulo)
{
    const QFontMetrics medidas = rotulo->fontMetrics();
    const int avance = medidas.horizontalAdvance(rotulo->text());
    const QRect tinta = medidas.boundingRect(rotulo->text());
    return tinta.x() >= 0 && rotulo->width() == qMax(avance, tinta.x() + tinta.width());
}

}  // namespace

class PruebaVentana : public kestrova::prueba::PruebaConVentana {
    Q_OBJECT

private:
    template <typename T>
    T* Control(const char* nombre)
    {
        return kestrova::prueba::Control<T>(ventana_.get(), QString::fromUtf8(nombre));
    }

    QStringList Resultados() { return kestrova::prueba::Resultados(ventana_.get()); }
    bool ResultadosVacios() { return kestrova::prueba::ResultadosVacios(ventana_.get()); }
    void Escribir(const QStringList& textos) { kestrova::prueba::Escribir(ventana_.get(), textos); }

    void Pulsar(const char* boton) { QTest::mouseClick(Control<QAbstractButton>(boton), Qt::LeftButton); }

private slots:
    void initTestCase() { PrepararUnaVez(); }
    void init() { QVERIFY(AbrirVentana()); }
    void cleanup() { CerrarVentana(); }

    // Every control where the layout puts it, in pixels of 15 twips, with
    // its caption whole; the labels that follow their caption are one line
    // high and exactly as wide as it.
    void disposicion()
    {
        struct Esperado {
            const char* nombre;
            const char* clase;
            const char* contenedor;
            int left, top, width, height;  // twips
            bool automatico;
        };
        const Esperado controles[] = {
            {"Frame1", "QGroupBox", "FmCalculadora", 45, 90, 6675, 5865, false},
            {"imgLogo(0)", "QLabel", "Frame1", 45, 135, 6585, 705, false},
            {"Frame2", "QGroupBox", "Frame1", 240, 960, 6135, 1005, false},
            {"OptDatum(0)", "QRadioButton", "Frame2", 240, 270, 2805, 195, false},
            {"OptDatum(1)", "QRadioButton", "Frame2", 240, 630, 2730, 195, false},
            {"OptDatum(2)", "QRadioButton", "Frame2", 3210, 270, 2775, 195, false},
            {"OptDatum(3)", "QRadioButton", "Frame2", 3195, 630, 2715, 195, false},
            {"lblDatum(0)", "QLabel", "Frame1", 2430, 2250, 1635, 240, false},
            {"lblRotulo(0)", "QLabel", "Frame1", 1620, 2475, 0, 0, true},
            {"lblRotulo(1)", "QLabel", "Frame1", 4140, 2475, 0, 0, true},
            {"lblRotulo(2)", "QLabel", "Frame1", 900, 2700, 0, 0, true},
            {"lblRotulo(3)", "QLabel", "Frame1", 1575, 2700, 0, 0, true},
            {"lblRotulo(5)", "QLabel", "Frame1", 2295, 2700, 0, 0, true},
            {"lblRotulo(7)", "QLabel", "Frame1", 3420, 2700, 0, 0, true},
            {"lblRotulo(10)", "QLabel", "Frame1", 4140, 2700, 0, 0, true},
            {"lblRotulo(11)", "QLabel", "Frame1", 4905, 2700, 0, 0, true},
            {"txtLat(0)", "QLineEdit", "Frame1", 900, 2925, 555, 285, false},
            {"txtLat(1)", "QLineEdit", "Frame1", 1575, 2925, 555, 285, false},
            {"txtLat(2)", "QLineEdit", "Frame1", 2250, 2925, 780, 285, false},
            {"txtLon(0)", "QLineEdit", "Frame1", 3465, 2925, 555, 285, false},
            {"txtLon(1)", "QLineEdit", "Frame1", 4140, 2925, 555, 285, false},
            {"txtLon(2)", "QLineEdit", "Frame1", 4815, 2925, 870, 285, false},
            {"lblRotulo(13)", "QLabel", "Frame1", 2445, 3240, 0, 0, true},
            {"lblRotulo(14)", "QLabel", "Frame1", 5070, 3240, 0, 0, true},
            {"cmdTransformar", "QPushButton", "Frame1", 2250, 3645, 1905, 330, false},
            {"lblDatum(1)", "QLabel", "Frame1", 2655, 4140, 0, 0, true},
            {"lblRotulo(8)", "QLabel", "Frame1", 1755, 4275, 0, 0, true},
            {"lblRotulo(9)", "QLabel", "Frame1", 3600, 4275, 0, 0, true},
            {"lblRotulo(15)", "QLabel", "Frame1", 5220, 4275, 0, 0, true},
            {"lblLatitud", "QLabel", "Frame1", 1305, 4500, 1590, 285, false},
            {"lblLongitud", "QLabel", "Frame1", 3150, 4500, 1590, 285, false},
            {"lblError", "QLabel", "Frame1", 5040, 4500, 1095, 285, false},
            {"lblRotulo(12)", "QLabel", "Frame1", 765, 4905, 0, 0, true},
            {"lblRotulo(4)", "QLabel", "Frame1", 1890, 4905, 0, 0, true},
            {"lblRotulo(6)", "QLabel", "Frame1", 3825, 4905, 0, 0, true},
            {"lblZona", "QLabel", "Frame1", 720, 5130, 465, 285, false},
            {"LblNorte", "QLabel", "Frame1", 1305, 5130, 1635, 285, false},
            {"lblEste", "QLabel", "Frame1", 3150, 5130, 1635, 285, false},
            {"cmdInfo", "QPushButton", "Frame1", 4995, 5445, 465, 330, false},
            {"cmdSalida", "QPushButton", "Frame1", 5625, 5445, 960, 330, false},
        };
        QCOMPARE(ventana_->objectName(), QStringLiteral("FmCalculadora"));
        QCOMPARE(ventana_->size(), QSize(455, 403));
        QCOMPARE(ventana_->minimumSize(), QSize(455, 403));
        QCOMPARE(ventana_->maximumSize(), QSize(455, 403));
        for (const Esperado& e : controles) {
            QWidget* w = Control<QWidget>(e.nombre);
            const QByteArray donde(e.nombre);
            QVERIFY2(w->inherits(e.clase), donde);
            QCOMPARE(w->parentWidget()->objectName(), QString::fromUtf8(e.contenedor));
            QCOMPARE(w->pos(), QPoint(e.left / 15, e.top / 15));
            if (e.automatico) {
                auto* rotulo = qobject_cast<QLabel*>(w);
                QVERIFY2(rotulo != nullptr, donde);
                QCOMPARE(w->height(), kestrova::kAltoLinea);
                QVERIFY2(AjustadoAlTexto(rotulo), donde);
            } else {
                QCOMPARE(w->size(), QSize(e.width / 15, e.height / 15));
            }
        }
        // All sixteen captions exist, once each, and nothing else is there.
        QCOMPARE(ventana_->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lblRotulo\\("))).size(), 16);
        QCOMPARE(ventana_->findChildren<QWidget*>().size(), static_cast<qsizetype>(std::size(controles)));

        // No caption clips: every text is as wide as its room at most.
        for (QRadioButton* opcion : ventana_->findChildren<QRadioButton*>()) {
            QStyleOptionButton opciones;
            opciones.initFrom(opcion);
            const QRect contenido = opcion->style()->subElementRect(QStyle::SE_RadioButtonContents, &opciones, opcion);
            QVERIFY2(opcion->fontMetrics().boundingRect(opcion->text()).width() <= contenido.width(),
                     qPrintable(opcion->text()));
            QVERIFY(opcion->fontMetrics().height() <= opcion->height());
        }
        for (QPushButton* boton : ventana_->findChildren<QPushButton*>()) {
            QVERIFY2(boton->fontMetrics().horizontalAdvance(boton->text()) + 8 <= boton->width(),
                     qPrintable(boton->text()));
            QVERIFY(boton->fontMetrics().height() + 4 <= boton->height());
        }
        const QPixmap banner = Control<QLabel>("imgLogo(0)")->pixmap();
        QCOMPARE(banner.size(), QSize(439, 47));
        QVERIFY(!Control<QLabel>("imgLogo(0)")->hasScaledContents());
    }

    // The 13-pixel line of the default font, and the "?" bold and larger
    // than every other caption.
    void fuentes()
    {
        QCOMPARE(QFontMetrics(QApplication::font()).height(), kestrova::kAltoLinea);
        QVERIFY(!QFontInfo(QApplication::font()).bold());
        QPushButton* info = Control<QPushButton>("cmdInfo");
        const QFontInfo fuenteInfo(info->font());
        QVERIFY(fuenteInfo.bold());
        QCOMPARE(info->font().pointSizeF(), 9.75);
        for (QWidget* w : ventana_->findChildren<QWidget*>()) {
            if (w == info) {
                continue;
            }
            const QFontInfo fuente(w->font());
            QVERIFY2(!fuente.bold(), qPrintable(w->objectName()));
            QVERIFY2(fuente.pixelSize() < fuenteInfo.pixelSize(), qPrintable(w->objectName()));
        }
        const QFontMetrics regular(QApplication::font());
        QVERIFY(info->fontMetrics().boundingRect(QStringLiteral("?")).height() >
                regular.boundingRect(QStringLiteral("?")).height());
    }

    void estadoInicial()
    {
        QCOMPARE(ventana_->windowTitle(), QStringLiteral("Morvenza"));
        QVERIFY(!QApplication::windowIcon().isNull());
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Kestrova"));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.00"));
        QCOMPARE(QApplication::focusWidget(), Control<QWidget>("OptDatum(0)"));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(Control<QRadioButton>(qPrintable(QStringLiteral("OptDatum(%1)").arg(i)))->isChecked(), i == 0);
        }
        QCOMPARE(Control<QLabel>("lblDatum(0)")->text(), QStringLiteral("SIRGAS"));
        QCOMPARE(Control<QLabel>("lblDatum(1)")->text(), QStringLiteral("PSAD-56"));
        QCOMPARE(Control<QGroupBox>("Frame2")->title(), QStringLiteral("Opciones"));
        QCOMPARE(Control<QGroupBox>("Frame1")->title(), QString());
        for (const char* cuadro : kCuadros) {
            QVERIFY(Control<QLineEdit>(cuadro)->text().isEmpty());
        }
        QVERIFY(ResultadosVacios());
        const struct {
            const char* nombre;
            int longitud;
        } maximos[] = {{"txtLat(0)", 2}, {"txtLat(1)", 2}, {"txtLat(2)", 5},
                       {"txtLon(0)", 2}, {"txtLon(1)", 2}, {"txtLon(2)", 5}};
        for (const auto& m : maximos) {
            QLineEdit* cuadro = Control<QLineEdit>(m.nombre);
            cuadro->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(cuadro, QStringLiteral("1234567"));
            QCOMPARE(cuadro->text().size(), m.longitud);
            cuadro->clear();
        }
        // What a screen reader says of each box, result and datum label.
        for (const char* nombre : {"txtLat(0)", "txtLat(1)", "txtLat(2)", "txtLon(0)", "txtLon(1)", "txtLon(2)",
                                   "lblLatitud", "lblLongitud", "lblZona", "LblNorte", "lblEste", "lblError",
                                   "lblDatum(0)", "lblDatum(1)"}) {
            QVERIFY2(!Control<QWidget>(nombre)->accessibleName().isEmpty(), nombre);
        }
        QCOMPARE(Control<QWidget>("txtLat(0)")->accessibleName(), QStringLiteral("Latitud, grados"));
        QCOMPARE(Control<QWidget>("LblNorte")->accessibleName(), QStringLiteral("Norte"));
    }

    // Tab visits the boxes, "Transformar", "Salida" and "?", then the selected
    // direction; Shift+Tab the same backwards. The boxes hold values that
    // their checks accept.
    void ordenTabulacion()
    {
        Escribir({"33", "27", "5.5", "70", "40", "0"});
        const QStringList orden = {"OptDatum(0)", "txtLat(0)", "txtLat(1)",      "txtLat(2)", "txtLon(0)", "txtLon(1)",
                                   "txtLon(2)",   "cmdTransformar", "cmdSalida", "cmdInfo",   "OptDatum(0)"};
        for (int i = 1; i < orden.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::qWait(1);
            QCOMPARE(QApplication::focusWidget()->objectName(), orden[i]);
        }
        for (int i = static_cast<int>(orden.size()) - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            QTest::qWait(1);
            QCOMPARE(QApplication::focusWidget()->objectName(), orden[i]);
        }
        QVERIFY(cerrador_->Vistas().empty());
    }

    // The arrow keys move the selection inside the group, and Tab enters the
    // group at the selected button.
    void flechasEnGrupo()
    {
        const struct {
            Qt::Key tecla;
            const char* opcion;
            const char* origen;
            const char* destino;
        } pasos[] = {
            {Qt::Key_Right, "OptDatum(2)", "PSAD-56", "SIRGAS"},
            {Qt::Key_Down, "OptDatum(3)", "SAD-69", "SIRGAS"},
            {Qt::Key_Left, "OptDatum(1)", "SIRGAS", "SAD-69"},
            {Qt::Key_Up, "OptDatum(0)", "SIRGAS", "PSAD-56"},
            {Qt::Key_Down, "OptDatum(1)", "SIRGAS", "SAD-69"},
        };
        for (const auto& paso : pasos) {
            QTest::keyClick(QApplication::focusWidget(), paso.tecla);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromUtf8(paso.opcion));
            QVERIFY(Control<QRadioButton>(paso.opcion)->isChecked());
            QCOMPARE(Control<QLabel>("lblDatum(0)")->text(), QString::fromUtf8(paso.origen));
            QCOMPARE(Control<QLabel>("lblDatum(1)")->text(), QString::fromUtf8(paso.destino));
        }
        Escribir({"33", "27", "5.5", "70", "40", "0"});
        Control<QWidget>("cmdInfo")->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("OptDatum(1)"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtLat(0)"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("OptDatum(1)"));
        // A click selects too, and Tab then enters at the clicked button.
        QTest::mouseClick(Control<QWidget>("OptDatum(3)"), Qt::LeftButton, {}, QPoint(6, 6));
        QVERIFY(Control<QRadioButton>("OptDatum(3)")->isChecked());
        Control<QWidget>("txtLat(0)")->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("OptDatum(3)"));
    }

    // Each direction writes its two datum names and empties the results; the
    // target's label keeps its left edge and fits its text.
    void direcciones_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("origen");
        QTest::addColumn<QString>("destino");
        QTest::newRow("0") << 0 << "SIRGAS" << "PSAD-56";
        QTest::newRow("1") << 1 << "SIRGAS" << "SAD-69";
        QTest::newRow("2") << 2 << "PSAD-56" << "SIRGAS";
        QTest::newRow("3") << 3 << "SAD-69" << "SIRGAS";
    }

    void direcciones()
    {
        QFETCH(int, indice);
        QFETCH(QString, origen);
        QFETCH(QString, destino);
        const QStringList entrada = {"33", "27", "5.5", "70", "40", "0"};
        Escribir(entrada);
        // Away from the direction first, so that the click changes it.
        QTest::mouseClick(Control<QWidget>(indice == 1 ? "OptDatum(2)" : "OptDatum(1)"), Qt::LeftButton, {},
                          QPoint(6, 6));
        Pulsar("cmdTransformar");
        QVERIFY(!ResultadosVacios());

        QTest::mouseClick(Control<QWidget>(qPrintable(QStringLiteral("OptDatum(%1)").arg(indice))), Qt::LeftButton, {},
                          QPoint(6, 6));
        QCOMPARE(Control<QLabel>("lblDatum(0)")->text(), origen);
        QCOMPARE(Control<QLabel>("lblDatum(1)")->text(), destino);
        QVERIFY(ResultadosVacios());
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(Control<QLineEdit>(kCuadros[i])->text(), entrada[i]);
        }
        auto* datumOrigen = Control<QLabel>("lblDatum(0)");
        QCOMPARE(datumOrigen->geometry(), QRect(162, 150, 109, 16));
        auto* datumDestino = Control<QLabel>("lblDatum(1)");
        QCOMPARE(datumDestino->pos(), QPoint(177, 276));
        QVERIFY(AjustadoAlTexto(datumDestino));
        QCOMPARE(datumDestino->height(), kestrova::kAltoLinea);
    }

    // One point through each direction, shown as the six texts in the
    // user's regional separators.
    void transformacion_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("SIRGAS a PSAD-56")
            << 0 << QStringList{"33° 26' 51.63", "70° 39' 52.37", "19", "6,297,786.", "345,279."};
        QTest::newRow("SIRGAS a SAD-69")
            << 1 << QStringList{"33° 27' 04.27", "70° 39' 57.66", "19", "6,297,439.", "345,155."};
        QTest::newRow("PSAD-56 a SIRGAS")
            << 2 << QStringList{"33° 27' 19.36", "70° 40' 07.63", "19", "6,296,982.", "344,906."};
        QTest::newRow("SAD-69 a SIRGAS")
            << 3 << QStringList{"33° 27' 06.73", "70° 40' 02.34", "19", "6,297,374.", "345,036."};
    }

    void transformacion()
    {
        QFETCH(int, indice);
        QFETCH(QStringList, textos);
        Control<QRadioButton>(qPrintable(QStringLiteral("OptDatum(%1)").arg(indice)))->click();
        Escribir({"33", "27", "5.5", "70", "40", ""});
        for (int vez = 0; vez < 2; ++vez) {  // the same texts again on a second click
            Pulsar("cmdTransformar");
            QStringList esperado;
            for (const QString& texto : textos) {
                esperado << ConSeparadoresDelSistema(texto);
            }
            esperado << QStringLiteral(" +/-  5.0 m.");
            QCOMPARE(Resultados(), esperado);
        }
        QVERIFY(cerrador_->Vistas().empty());
    }

    // A latitude that no band covers: the results stay empty and one box
    // says so, with the application's title, no icon and one OK button.
    void sinParametros()
    {
        for (int indice = 0; indice < 4; ++indice) {
            Control<QRadioButton>(qPrintable(QStringLiteral("OptDatum(%1)").arg(indice)))->click();
            Escribir({"57", "0", "0", "70", "0", "0"});
            cerrador_->Olvidar();
            Pulsar("cmdTransformar");
            QVERIFY(ResultadosVacios());
            QCOMPARE(cerrador_->Vistas().size(), std::size_t{1});
            const CajaVista& caja = cerrador_->Vistas().front();
            QCOMPARE(caja.Texto, QStringLiteral("No hay parámetros de transformación en esa área"));
            QCOMPARE(caja.Titulo, QStringLiteral("Kestrova"));
            QCOMPARE(caja.Icono, QMessageBox::NoIcon);
            QCOMPARE(caja.Botones, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
            QVERIFY(caja.SinCortes);
        }
    }

    // An empty or zero degrees box: nothing is shown, not even a message.
    void sinGrados()
    {
        const QStringList casos[] = {
            {"", "", "", "", "", ""},
            {"33", "27", "5", "", "40", "0"},
            {"0", "27", "5", "70", "40", "0"},
        };
        for (const QStringList& caso : casos) {
            Escribir({"33", "27", "5.5", "70", "40", "0"});
            Pulsar("cmdTransformar");
            QVERIFY(!ResultadosVacios());
            Escribir(caso);
            Pulsar("cmdTransformar");
            QVERIFY(ResultadosVacios());
        }
        QVERIFY(cerrador_->Vistas().empty());
    }

    // Any edit of a box, or another direction, empties all six results.
    void limpiezaDeResultados()
    {
        for (const char* cuadro : kCuadros) {
            Escribir({"33", "27", "5.5", "70", "40", "1"});
            Pulsar("cmdTransformar");
            QVERIFY(!ResultadosVacios());
            Control<QLineEdit>(cuadro)->setText(QStringLiteral("4"));
            QVERIFY2(ResultadosVacios(), cuadro);
        }
        Pulsar("cmdTransformar");
        QVERIFY(!ResultadosVacios());
        Control<QRadioButton>("OptDatum(3)")->click();
        QVERIFY(ResultadosVacios());
    }

    // A fault of the core (only pasted exponent text gives one) is shown with
    // the application's title; the results stay empty and the window works on.
    void falloDelNucleo()
    {
        Escribir({"33", "27", "9E99", "70", "40", "0"});
        Pulsar("cmdTransformar");
        QVERIFY(ResultadosVacios());
        QCOMPARE(cerrador_->Vistas().size(), std::size_t{1});
        const CajaVista& caja = cerrador_->Vistas().front();
        QCOMPARE(caja.Titulo, QStringLiteral("Kestrova"));
        QCOMPARE(caja.Icono, QMessageBox::NoIcon);
        QCOMPARE(caja.Botones, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        QVERIFY(!caja.Texto.isEmpty());
        Control<QLineEdit>("txtLat(2)")->setText(QStringLiteral("5.5"));
        Pulsar("cmdTransformar");
        QVERIFY(!ResultadosVacios());
    }

    // The About box: its title with two blanks, the information icon, one OK
    // button and six lines joined by CR LF, none wrapped. Nothing changes.
    void acercaDelPrograma()
    {
        Escribir({"33", "27", "5.5", "70", "40", "0"});
        Pulsar("cmdTransformar");
        const QStringList antes = Resultados();
        for (int vez = 0; vez < 2; ++vez) {
            Pulsar("cmdInfo");
        }
        QCOMPARE(cerrador_->Vistas().size(), std::size_t{2});
        for (const CajaVista& caja : cerrador_->Vistas()) {
            QCOMPARE(caja.Titulo, QStringLiteral("ACERCA  DEL PROGRAMA"));
            QCOMPARE(caja.Icono, QMessageBox::Information);
            QCOMPARE(caja.Botones, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
            QVERIFY(caja.SinCortes);
            QCOMPARE(caja.Texto, FmCalculadora::TextoAcercaPrograma());
            QCOMPARE(caja.Texto.count(QStringLiteral("\r\n")), 5);
            QCOMPARE(caja.Texto.count(QLatin1Char('\r')), 5);
            QCOMPARE(caja.Texto.count(QLatin1Char('\n')), 5);
            const QStringList lineas = caja.Texto.split(QStringLiteral("\r\n"));
            QCOMPARE(lineas.size(), 6);
            for (int i = 0; i < lineas.size(); ++i) {
                QVERIFY(lineas[i].startsWith(i == 3 ? QStringLiteral("    ") : QStringLiteral("· ")));
                QVERIFY(!lineas[i].trimmed().isEmpty());
            }
            QVERIFY(lineas[0].endsWith(QLatin1Char('.')));
            QCOMPARE(lineas[1],
                     QStringLiteral("· Los parámetros de transformación son válidos sólo para Chile Continental."));
            QVERIFY(lineas[3].at(4) != QLatin1Char(' ') && lineas[3].endsWith(QLatin1Char('.')));
            QVERIFY(lineas[4].startsWith(QStringLiteral("· Sus sugerencias puede enviarlas al correo ")));
            QVERIFY(lineas[4].endsWith(QStringLiteral("@example.org")));
            QCOMPARE(lineas[5], QStringLiteral("· Versión 1.01 de fecha agosto de 2003."));
        }
        QCOMPARE(Resultados(), antes);
        QVERIFY(Control<QRadioButton>("OptDatum(0)")->isChecked());
    }

    // Enter and Escape press no button and do not close the window.
    void enterYEscapeNoPulsanNada()
    {
        QSignalSpy transformar(Control<QPushButton>("cmdTransformar"), &QPushButton::clicked);
        QSignalSpy info(Control<QPushButton>("cmdInfo"), &QPushButton::clicked);
        QSignalSpy salida(Control<QPushButton>("cmdSalida"), &QPushButton::clicked);
        Escribir({"33", "27", "5.5", "70", "40", "0"});
        for (const char* nombre : {"OptDatum(0)", "txtLat(0)", "txtLat(2)", "txtLon(1)"}) {
            Control<QWidget>(nombre)->setFocus(Qt::OtherFocusReason);
            for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                QTest::keyClick(QApplication::focusWidget(), tecla);
            }
        }
        QTest::qWait(20);
        QCOMPARE(transformar.count(), 0);
        QCOMPARE(info.count(), 0);
        QCOMPARE(salida.count(), 0);
        QVERIFY(ventana_->isVisible());
        QVERIFY(ResultadosVacios());
        QVERIFY(cerrador_->Vistas().empty());
    }

    // "Salida" ends the program at once; so does the title bar's close button.
    void salida()
    {
        QTimer::singleShot(0, this, [this] { Pulsar("cmdSalida"); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!ventana_->isVisible());
        QVERIFY(cerrador_->Vistas().empty());
    }

    void botonCerrar()
    {
        QTimer::singleShot(0, this, [this] { ventana_->close(); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!ventana_->isVisible());
        QVERIFY(cerrador_->Vistas().empty());
    }
};

QTEST_MAIN(PruebaVentana)
#include "VentanaTest.moc"
