#pragma once
// Include before any glm header: every module of the game builds glm with the
// same options (x/y/z/w members only), so its types match across libraries.
#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
