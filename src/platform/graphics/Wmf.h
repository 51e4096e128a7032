#pragma once
// The 16-bit metafile format: conversion from and to EMF records.

#include "platform/graphics/EmfPlayer.h"

#include <QByteArray>

bool IsWmfData(const QByteArray& data);   // placeable key or a plain WMF header
// Standard WMF records behind a placeable header; coordinates in reference pixels. Text is
// stored in the code page of its font's charset; text that code page lacks is written with a
// copy of the font whose charset's code page has every letter of it.
QByteArray EmfToWmf(const TMetafile& metafile);
// Raises EInvalidGraphic for malformed or truncated data.
QByteArray WmfToEmf(const QByteArray& wmf, TEmfInfo* info);
