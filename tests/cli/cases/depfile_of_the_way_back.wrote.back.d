back.png: reverse_c_map.chars reverse_c_map.map
