// A game host class that offers neither getLanguage nor warnSettings.
package com.quillmoss.kolirama;

public class Kolirama {}
