// Built only by the LayersRefuseAnUpwardInclude test, never with the program: a
// platform source that reaches up to the application must not compile.
#include "platform/rect.h"
#include "app/scan_app.h"
