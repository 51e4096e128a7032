#pragma once
// The 16-bit metafile format: conversion from and to EMF records.

#include "platform/core/BxrGlobal.h"
#include "platform/graphics/EmfPlayer.h"

#include <QByteArray>

namespace Bxr {

BXR_EXPORT bool IsWmfData(const QByteArray& data);   // placeable key or a plain WMF header
// Standard WMF records behind a placeable header; coordinates in reference pixels. Text is
// stored in the code page of its font's charset; text that code page lacks is written with a
// copy of the font whose charset's code page has every letter of it.
BXR_EXPORT QByteArray EmfToWmf(const TMetafile& metafile);
// Raises EInvalidGraphic for malformed or truncated data.
BXR_EXPORT QByteArray WmfToEmf(const QByteArray& wmf, TEmfInfo* info);

}   // namespace Bxr
