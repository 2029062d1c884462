#pragma once

// AddressSanitizer keeps freed blocks in quarantine (256 MiB of them) and
// maps shadow memory: a sanitized child's peak memory says nothing about the
// program's own, so memory bounds are held to in plain builds only.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool sanitizedBuild = true;
#else
inline constexpr bool sanitizedBuild = false;
#endif
#else
inline constexpr bool sanitizedBuild = false;
#endif
