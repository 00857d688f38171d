// Where the batch tool's plain line is spent in a few instructions a field,
// the steps of a field are taken into the loop that calls them
// (KESTROVA_EN_LINEA), and the general road of a line is kept out of it
// (KESTROVA_APARTE), so that it does not burden the plain line with the
// registers that it needs.
#pragma once

#if defined(__GNUC__)
#define KESTROVA_EN_LINEA [[gnu::always_inline]] inline
#define KESTROVA_APARTE [[gnu::noinline]]
#else
#define KESTROVA_EN_LINEA inline
#define KESTROVA_APARTE
#endif
