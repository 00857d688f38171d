// Closes every modal message box that the window opens, from the test, and
// records what each showed: caption, text, icon, buttons, and whether every
// line of the text fits its label unwrapped.
#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <vector>

namespace kestrova::prueba {

struct CajaVista {
    QString Titulo;
    QString Texto;
    QMessageBox::Icon Icono = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> Botones;
    bool SinCortes = false;  // the text's label is unwrapped and wide enough for its longest line
    bool Visible = false;
};

class CerradorCajas : public QObject {
public:
    CerradorCajas()
    {
        temporizador_.setInterval(5);
        QObject::connect(&temporizador_, &QTimer::timeout, this, [this] { CerrarActiva(); });
        temporizador_.start();
    }

    const std::vector<CajaVista>& Vistas() const { return vistas_; }
    void Olvidar() { vistas_.clear(); }

private:
    void CerrarActiva()
    {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (caja == nullptr || !caja->isVisible()) {
            return;
        }
        CajaVista vista;
        vista.Titulo = caja->windowTitle();
        vista.Texto = caja->text();
        vista.Icono = caja->icon();
        vista.Visible = caja->isVisible();
        const QList<QAbstractButton*> botones = caja->buttons();
        for (QAbstractButton* boton : botones) {
            vista.Botones << caja->standardButton(boton);
        }
        const QList<QLabel*> rotulos = caja->findChildren<QLabel*>();
        for (const QLabel* rotulo : rotulos) {
            if (rotulo->text() != caja->text()) {
                continue;
            }
            int ancho = 0;
            const QStringList lineas = caja->text().split(QStringLiteral("\r\n"));
            for (const QString& linea : lineas) {
                ancho = qMax(ancho, rotulo->fontMetrics().horizontalAdvance(linea));
            }
            const QRect enCaja(rotulo->mapTo(caja, QPoint(0, 0)), rotulo->size());
            vista.SinCortes = !rotulo->wordWrap() && rotulo->contentsRect().width() >= ancho &&
                              caja->rect().contains(enCaja);
        }
        vistas_.push_back(vista);
        if (QAbstractButton* ok = caja->button(QMessageBox::Ok)) {
            ok->click();
        } else if (!botones.isEmpty()) {
            botones.first()->click();
        }
    }

    QTimer temporizador_;
    std::vector<CajaVista> vistas_;
};

}  // namespace kestrova::prueba
