#pragma once
// The 16-bit metafile format: conversion from and to EMF records.

#include "platform/graphics/EmfPlayer.h"

#include <QByteArray>

bool IsWmfData(const QByteArray& data);   // placeable key or a plain WMF header
// Standard WMF records behind a placeable header; coordinates in reference pixels.
QByteArray EmfToWmf(const TMetafile& metafile);
// Raises EInvalidGraphic for malformed or truncated data.
QByteArray WmfToEmf(const QByteArray& wmf, TEmfInfo* info);

// Single-byte text of a font charset (cp1251 for Cyrillic 204, cp1252 otherwise).
QByteArray EncodeAnsi(const QString& text, int charset);
QString DecodeAnsi(const QByteArray& bytes, int charset);
