/*
 * Looks up rows of the constexpr tables in the header and joins their names into lists for
 * messages and help. The functions keep no state and can be called in any order. A row added to a
 * table shows in the joined lists by itself, but ClaveDeForma names the columns of each form in
 * its own code and has to be changed along with them.
 */
#include "ColumnasLote.h"

namespace kestrova {

const DatosForma& DatosDeForma(FormaEntrada Forma)
{
    for (const DatosForma& datos : kFormasEntrada) {
        if (datos.Forma == Forma) {
            return datos;
        }
    }
    // A value without a row gets the first one, gms, so the reference returned is to a table row
    // in every case.
    return kFormasEntrada.front();
}

std::optional<FormaEntrada> FormaDeNombre(std::string_view Nombre)
{
    for (const DatosForma& datos : kFormasEntrada) {
        if (datos.Nombre == Nombre) {
            return datos.Forma;
        }
    }
    return std::nullopt;
}

std::string NombresFormas()
{
    std::string nombres;
    for (std::size_t i = 0; i < kFormasEntrada.size(); ++i) {
        nombres += i == 0 ? "" : i + 1 == kFormasEntrada.size() ? " o " : ", ";
        nombres += kFormasEntrada[i].Nombre;
    }
    return nombres;
}

bool ClaveDeForma(std::string_view Clave, FormaEntrada Forma)
{
    if (Clave == kColumnaIdentificador.Clave) {
        return true;
    }
    if (Forma == FormaEntrada::Utm) {
        return Clave == kColumnaZona.Clave || Clave == kColumnaNorte.Clave || Clave == kColumnaEste.Clave;
    }
    // A gms key may be one of the six parts or a whole latitude or longitude, so a key that
    // matches no part goes on to the last test.
    if (Forma == FormaEntrada::Gms) {
        for (const ColumnaEntrada& parte : kColumnasPartes) {
            if (Clave == parte.Clave) {
                return true;
            }
        }
    }
    return Clave == kColumnaLatitud.Clave || Clave == kColumnaLongitud.Clave;
}

std::string NombresUsuales()
{
    std::string lista;
    for (const ColumnaEntrada* columna : kColumnasNombradas) {
        lista += lista.empty() ? "" : "; ";
        bool primero = true;
        for (const std::string_view nombre : columna->Nombres) {
            // Unused places of the seven are empty: zona fills two and leaves five.
            if (!nombre.empty()) {
                lista += primero ? "" : ", ";
                lista += nombre;
                primero = false;
            }
        }
    }
    return lista;
}

std::string NombresColumnasResultado(bool Csv, std::string_view Separador, std::string_view Ultimo)
{
    std::vector<std::string_view> nombres;
    // Gathered first because the last name shown need not be the table's last row: without CSV
    // seven names remain and the list ends at mensaje.
    for (const ColumnaResultado& columna : kColumnasResultado) {
        if (Csv ? columna.EnCsv : columna.EnVentana) {
            nombres.push_back(columna.Nombre);
        }
    }
    std::string texto;
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        if (i > 0) {
            texto += !Ultimo.empty() && i + 1 == nombres.size() ? Ultimo : Separador;
        }
        texto += nombres[i];
    }
    return texto;
}

}  // namespace kestrova
