#include "TextosNumericos.h"
