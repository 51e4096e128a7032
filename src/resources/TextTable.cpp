// placeholder until the text table lands
