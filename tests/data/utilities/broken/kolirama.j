{
  "paint_letter_x": {"en": "Paint the letter XXXX.", "fr": "Colorie
