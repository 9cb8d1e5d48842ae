#include "platform/web/WebServices.h"

namespace web {

void ProvideWebServices(engine::Platform&) {}
void AttachWebServices(engine::World&) {}

}  // namespace web
