#include "BaseDsp.h"
