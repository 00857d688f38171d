#include "DisposicionVentana.h"

#include "ParametrosTransformacion.h"

namespace kestrova::ventana {

std::span<const Control> ControlesVentana()
{
    // Made on the first call, so that it never depends on the order in which
    // the program's tables are initialized.
    static const Control kControles[] = {
        {Tipo::Marco, "Frame1", "", "", 45, 90, 6675, 5865, Ninguno, 0, 11, ""},
        {Tipo::Imagen, "imgLogo(0)", "Frame1", "", 45, 135, 6585, 705, Ninguno, 0, -1, "Morvenza"},
        {Tipo::Marco, "Frame2", "Frame1", "Opciones", 240, 960, 6135, 1005, Ninguno, 0, 12, ""},
        {Tipo::Opcion, "OptDatum(0)", "Frame2", kSentidos[0].Rotulo, 240, 270, 2805, 195, Seleccionado, 0, 0, ""},
        {Tipo::Opcion, "OptDatum(1)", "Frame2", kSentidos[1].Rotulo, 240, 630, 2730, 195, Ninguno, 0, 1, ""},
        {Tipo::Opcion, "OptDatum(2)", "Frame2", kSentidos[2].Rotulo, 3210, 270, 2775, 195, Ninguno, 0, 2, ""},
        {Tipo::Opcion, "OptDatum(3)", "Frame2", kSentidos[3].Rotulo, 3195, 630, 2715, 195, Ninguno, 0, 3, ""},
        {Tipo::Rotulo, "lblDatum(0)", "Frame1", "SIRGAS", 2430, 2250, 1635, 240, Centrado, 0, 29, "Datum de origen"},
        {Tipo::Rotulo, "lblRotulo(0)", "Frame1", "Latitud", 1620, 2475, 495, 195, Centrado | Automatico, 0, 21, ""},
        {Tipo::Rotulo, "lblRotulo(1)", "Frame1", "Longitud", 4140, 2475, 645, 195, Centrado | Automatico, 0, 22, ""},
        {Tipo::Rotulo, "lblRotulo(2)", "Frame1", "Grados", 900, 2700, 525, 195, Centrado | Automatico, 0, 23, ""},
        {Tipo::Rotulo, "lblRotulo(3)", "Frame1", "Minutos", 1575, 2700, 585, 195, Centrado | Automatico, 0, 24, ""},
        {Tipo::Rotulo, "lblRotulo(5)", "Frame1", "Segundos", 2295, 2700, 735, 195, Centrado | Automatico, 0, 25, ""},
        {Tipo::Rotulo, "lblRotulo(7)", "Frame1", "Grados", 3420, 2700, 525, 195, Centrado | Automatico, 0, 26, ""},
        {Tipo::Rotulo, "lblRotulo(10)", "Frame1", "Minutos", 4140, 2700, 585, 195, Centrado | Automatico, 0, 27, ""},
        {Tipo::Rotulo, "lblRotulo(11)", "Frame1", "Segundos", 4905, 2700, 735, 195, Centrado | Automatico, 0, 28, ""},
        {Tipo::Cuadro, "txtLat(0)", "Frame1", "", 900, 2925, 555, 285, Ninguno, 2, 4, "Latitud, grados"},
        {Tipo::Cuadro, "txtLat(1)", "Frame1", "", 1575, 2925, 555, 285, Ninguno, 2, 5, "Latitud, minutos"},
        {Tipo::Cuadro, "txtLat(2)", "Frame1", "", 2250, 2925, 780, 285, Ninguno, 5, 6, "Latitud, segundos"},
        {Tipo::Cuadro, "txtLon(0)", "Frame1", "", 3465, 2925, 555, 285, Ninguno, 2, 7, "Longitud, grados"},
        {Tipo::Cuadro, "txtLon(1)", "Frame1", "", 4140, 2925, 555, 285, Ninguno, 2, 8, "Longitud, minutos"},
        {Tipo::Cuadro, "txtLon(2)", "Frame1", "", 4815, 2925, 870, 285, Ninguno, 5, 9, "Longitud, segundos"},
        {Tipo::Rotulo, "lblRotulo(13)", "Frame1", "SS.ss", 2445, 3240, 435, 195, Centrado | Automatico, 0, 33, ""},
        {Tipo::Rotulo, "lblRotulo(14)", "Frame1", "SS.ss", 5070, 3240, 435, 195, Centrado | Automatico, 0, 34, ""},
        {Tipo::Boton, "cmdTransformar", "Frame1", "Transformar", 2250, 3645, 1905, 330, Ninguno, 0, 10, ""},
        {Tipo::Rotulo, "lblDatum(1)", "Frame1", "PSAD-56", 2655, 4140, 675, 195, Centrado | Automatico, 0, 30, "Datum de destino"},
        {Tipo::Rotulo, "lblRotulo(8)", "Frame1", "Latitud", 1755, 4275, 495, 195, Centrado | Automatico, 0, 19, ""},
        {Tipo::Rotulo, "lblRotulo(9)", "Frame1", "Longitud", 3600, 4275, 645, 195, Centrado | Automatico, 0, 20, ""},
        {Tipo::Rotulo, "lblRotulo(15)", "Frame1", "Delta Error", 5220, 4275, 765, 195, Centrado | Automatico, 0, 37, ""},
        {Tipo::Rotulo, "lblLatitud", "Frame1", "", 1305, 4500, 1590, 285, Centrado | Borde, 0, 15, "Latitud transformada"},
        {Tipo::Rotulo, "lblLongitud", "Frame1", "", 3150, 4500, 1590, 285, Centrado | Borde, 0, 16, "Longitud transformada"},
        {Tipo::Rotulo, "lblError", "Frame1", "", 5040, 4500, 1095, 285, Centrado | Borde, 0, 36, "Delta Error"},
        {Tipo::Rotulo, "lblRotulo(12)", "Frame1", "Zona", 765, 4905, 405, 195, Centrado | Automatico, 0, 32, ""},
        {Tipo::Rotulo, "lblRotulo(4)", "Frame1", "Norte", 1890, 4905, 405, 195, Centrado | Automatico, 0, 17, ""},
        {Tipo::Rotulo, "lblRotulo(6)", "Frame1", "Este", 3825, 4905, 345, 195, Centrado | Automatico, 0, 18, ""},
        {Tipo::Rotulo, "lblZona", "Frame1", "", 720, 5130, 465, 285, Centrado | Borde, 0, 31, "Zona"},
        {Tipo::Rotulo, "LblNorte", "Frame1", "", 1305, 5130, 1635, 285, Centrado | Borde, 0, 13, "Norte"},
        {Tipo::Rotulo, "lblEste", "Frame1", "", 3150, 5130, 1635, 285, Centrado | Borde, 0, 14, "Este"},
        {Tipo::Boton, "cmdInfo", "Frame1", "?", 4995, 5445, 465, 330, Ninguno, 0, 38, "Acerca del programa"},
        {Tipo::Boton, "cmdSalida", "Frame1", "Salida", 5625, 5445, 960, 330, Ninguno, 0, 35, ""},
    };
    return kControles;
}

std::array<std::string, 6> TextosEnRotulos(const TextosResultado& Textos)
{
    return {Textos.Latitud, Textos.Longitud, Textos.Zona, Textos.Norte, Textos.Este, Textos.Precision};
}

}  // namespace kestrova::ventana
