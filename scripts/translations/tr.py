# english: (turkish, russian, hindi, arabic, spanish, portuguese)
T = {
"it is already behind you": ("o zaten arkanda", "оно уже у тебя за спиной", "वह पहले से तुम्हारे पीछे है", "إنه خلفك بالفعل", "ya está detrás de ti", "ele já está atrás de você"),
"Not enough coins!": ("Yeterli altının yok!", "Недостаточно монет!", "पर्याप्त सिक्के नहीं हैं!", "لا تملك عملات كافية!", "¡No tienes suficientes monedas!", "Moedas insuficientes!"),
"Play": ("Oyna", "Играть", "खेलें", "العب", "Jugar", "Jogar"),
"Characters": ("Karakterler", "Персонажи", "पात्र", "الشخصيات", "Personajes", "Personagens"),
"Settings": ("Ayarlar", "Настройки", "सेटिंग्स", "الإعدادات", "Ajustes", "Configurações"),
"Extra Rewards": ("Ekstra Ödüller", "Доп. награды", "अतिरिक्त इनाम", "مكافآت إضافية", "Recompensas extra", "Recompensas extras"),
"Extra rewards": ("Ekstra ödüller", "Дополнительные награды", "अतिरिक्त इनाम", "مكافآت إضافية", "Recompensas extra", "Recompensas extras"),
"Daily Reward": ("Günlük Ödül", "Ежедневная награда", "दैनिक इनाम", "المكافأة اليومية", "Premio diario", "Prêmio diário"),
"Daily reward": ("Günlük ödül", "Ежедневная награда", "दैनिक इनाम", "المكافأة اليومية", "Premio diario", "Prêmio diário"),
"Watch Ad: +125": ("Reklam İzle: +125", "Реклама: +125", "विज्ञापन देखें: +125", "شاهد إعلانًا: +125", "Ver anuncio: +125", "Ver anúncio: +125"),
"Quit": ("Çıkış", "Выход", "बाहर निकलें", "خروج", "Salir", "Sair"),
"Choose a level": ("Bir bölüm seç", "Выберите уровень", "एक स्तर चुनें", "اختر مرحلة", "Elige un nivel", "Escolha uma fase"),
"< Back": ("< Geri", "< Назад", "< वापस", "رجوع", "< Atrás", "< Voltar"),
"Level 1": ("Bölüm 1", "Уровень 1", "स्तर 1", "المرحلة 1", "Nivel 1", "Fase 1"),
"Level 2": ("Bölüm 2", "Уровень 2", "स्तर 2", "المرحلة 2", "Nivel 2", "Fase 2"),
"Level 3": ("Bölüm 3", "Уровень 3", "स्तर 3", "المرحلة 3", "Nivel 3", "Fase 3"),
"Level 4": ("Bölüm 4", "Уровень 4", "स्तर 4", "المرحلة 4", "Nivel 4", "Fase 4"),
"Level 5": ("Bölüm 5", "Уровень 5", "स्तर 5", "المرحلة 5", "Nivel 5", "Fase 5"),
"The Maze": ("Labirent", "Лабиринт", "भूलभुलैया", "المتاهة", "El laberinto", "O labirinto"),
"The Cave": ("Mağara", "Пещера", "गुफा", "الكهف", "La cueva", "A caverna"),
"The Deep Cave": ("Derin Mağara", "Глубокая пещера", "गहरी गुफा", "الكهف العميق", "La cueva profunda", "A caverna profunda"),
"Haunted House": ("Perili Ev", "Дом с привидениями", "भूतिया घर", "البيت المسكون", "La casa encantada", "A casa assombrada"),
"The Hospital": ("Hastane", "Больница", "अस्पताल", "المستشفى", "El hospital", "O hospital"),
"Unlock 1,000": ("Aç 1.000", "Открыть 1 000", "अनलॉक 1,000", "افتح بـ 1,000", "Desbloquear 1.000", "Desbloquear 1.000"),
"Unlock 2,500": ("Aç 2.500", "Открыть 2 500", "अनलॉक 2,500", "افتح بـ 2,500", "Desbloquear 2.500", "Desbloquear 2.500"),
"Unlock 5,000": ("Aç 5.000", "Открыть 5 000", "अनलॉक 5,000", "افتح بـ 5,000", "Desbloquear 5.000", "Desbloquear 5.000"),
"Unlock 8,500": ("Aç 8.500", "Открыть 8 500", "अनलॉक 8,500", "افتح بـ 8,500", "Desbloquear 8.500", "Desbloquear 8.500"),
"Unlock The Cave?": ("Mağara'nın kilidi açılsın mı?", "Открыть «Пещеру»?", "गुफा अनलॉक करें?", "فتح الكهف؟", "¿Desbloquear La cueva?", "Desbloquear A caverna?"),
"Unlock The Deep Cave?": ("Derin Mağara'nın kilidi açılsın mı?", "Открыть «Глубокую пещеру»?", "गहरी गुफा अनलॉक करें?", "فتح الكهف العميق؟", "¿Desbloquear La cueva profunda?", "Desbloquear A caverna profunda?"),
"Unlock Haunted House?": ("Perili Ev'in kilidi açılsın mı?", "Открыть «Дом с привидениями»?", "भूतिया घर अनलॉक करें?", "فتح البيت المسكون؟", "¿Desbloquear La casa encantada?", "Desbloquear A casa assombrada?"),
"Unlock The Hospital?": ("Hastane'nin kilidi açılsın mı?", "Открыть «Больницу»?", "अस्पताल अनलॉक करें?", "فتح المستشفى؟", "¿Desbloquear El hospital?", "Desbloquear O hospital?"),
"Price: 1,000 coins": ("Fiyat: 1.000 altın", "Цена: 1 000 монет", "कीमत: 1,000 सिक्के", "السعر: 1,000 عملة", "Precio: 1.000 monedas", "Preço: 1.000 moedas"),
"Price: 2,500 coins": ("Fiyat: 2.500 altın", "Цена: 2 500 монет", "कीमत: 2,500 सिक्के", "السعر: 2,500 عملة", "Precio: 2.500 monedas", "Preço: 2.500 moedas"),
"Price: 5,000 coins": ("Fiyat: 5.000 altın", "Цена: 5 000 монет", "कीमत: 5,000 सिक्के", "السعر: 5,000 عملة", "Precio: 5.000 monedas", "Preço: 5.000 moedas"),
"Price: 8,500 coins": ("Fiyat: 8.500 altın", "Цена: 8 500 монет", "कीमत: 8,500 सिक्के", "السعر: 8,500 عملة", "Precio: 8.500 monedas", "Preço: 8.500 moedas"),
"A level you unlock stays open forever.": ("Açtığın bölüm sonsuza dek açık kalır.", "Открытый уровень остаётся открытым навсегда.", "अनलॉक किया गया स्तर हमेशा खुला रहता है।", "المرحلة التي تفتحها تبقى مفتوحة للأبد.", "Un nivel desbloqueado queda abierto para siempre.", "Uma fase desbloqueada fica aberta para sempre."),
"Buy": ("Satın al", "Купить", "खरीदें", "شراء", "Comprar", "Comprar"),
"Close": ("Kapat", "Закрыть", "बंद करें", "إغلاق", "Cerrar", "Fechar"),
"Level unlocked!": ("Bölüm açıldı!", "Уровень открыт!", "स्तर अनलॉक हो गया!", "تم فتح المرحلة!", "¡Nivel desbloqueado!", "Fase desbloqueada!"),
"Its Play button is waiting on the levels page.": ("Oyna düğmesi bölümler sayfasında seni bekliyor.", "Кнопка «Играть» ждёт на странице уровней.", "इसका खेलें बटन स्तरों के पेज पर इंतज़ार कर रहा है।", "زر اللعب بانتظارك في صفحة المراحل.", "Su botón Jugar te espera en la página de niveles.", "O botão Jogar espera por você na página de fases."),
"OK": ("Tamam", "ОК", "ठीक है", "حسنًا", "Aceptar", "OK"),
"Choose your hunter": ("Avcını seç", "Выберите охотника", "अपना शिकारी चुनें", "اختر صيّادك", "Elige a tu cazador", "Escolha seu caçador"),
"Your coins:": ("Altınların:", "Ваши монеты:", "आपके सिक्के:", "عملاتك:", "Tus monedas:", "Suas moedas:"),
"The Tall Man": ("Uzun Adam", "Высокий человек", "लंबा आदमी", "الرجل الطويل", "El Hombre Alto", "O Homem Alto"),
"Faceless and patient.": ("Yüzsüz ve sabırlı.", "Безликий и терпеливый.", "बिना चेहरे का और धैर्यवान।", "بلا وجه وصبور.", "Sin rostro y paciente.", "Sem rosto e paciente."),
"Always right behind you.": ("Hep tam arkanda.", "Всегда прямо за тобой.", "हमेशा ठीक तुम्हारे पीछे।", "دائمًا خلفك تمامًا.", "Siempre justo detrás de ti.", "Sempre bem atrás de você."),
"CHOSEN": ("SEÇİLDİ", "ВЫБРАН", "चुना गया", "مُختار", "ELEGIDO", "ESCOLHIDO"),
"Choose": ("Seç", "Выбрать", "चुनें", "اختر", "Elegir", "Escolher"),
"The Ghoul": ("Gulyabani", "Упырь", "पिशाच", "الغول", "El Necrófago", "O Carniçal"),
"Pale and hunched. Red eyes": ("Solgun ve kambur. Siste kırmızı", "Бледный, сгорбленный. Красные глаза", "पीला और झुका हुआ। धुंध में", "شاحب ومحدودب. عينان حمراوان", "Pálido y encorvado. Ojos rojos", "Pálido e curvado. Olhos vermelhos"),
"in the fog, then its long arms.": ("gözler, sonra uzun kolları.", "в тумане, а потом длинные руки.", "लाल आँखें, फिर उसकी लंबी बाँहें।", "في الضباب، ثم ذراعاه الطويلتان.", "en la niebla, luego sus largos brazos.", "na névoa, depois os braços longos."),
"The Horned": ("Boynuzlu", "Рогатый", "सींग वाला", "ذو القرنين", "El Cornudo", "O Chifrudo"),
"Two horns, a blood-red hide": ("İki boynuz, kan kırmızısı deri", "Два рога, кроваво-красная шкура", "दो सींग, खून-सी लाल खाल", "قرنان، وجلد أحمر كالدم", "Dos cuernos, piel rojo sangre", "Dois chifres, pele vermelho-sangue"),
"and eyes of yellow fire.": ("ve sarı ateşten gözler.", "и глаза из жёлтого огня.", "और पीली आग जैसी आँखें।", "وعينان من نار صفراء.", "y ojos de fuego amarillo.", "e olhos de fogo amarelo."),
"Night Warden": ("Gece Bekçisi", "Ночной страж", "रात का पहरेदार", "حارس الليل", "El Guardián Nocturno", "O Guarda Noturno"),
"All bones and four arms.": ("Baştan aşağı kemik, dört kol.", "Одни кости и четыре руки.", "सिर्फ़ हड्डियाँ और चार बाँहें।", "عظام فقط وأربع أذرع.", "Todo huesos y cuatro brazos.", "Só ossos e quatro braços."),
"Its cold blue eyes keep watch.": ("Soğuk mavi gözleri hep nöbette.", "Его холодные синие глаза следят.", "उसकी ठंडी नीली आँखें पहरा देती हैं।", "عيناه الزرقاوان الباردتان تراقبان.", "Sus fríos ojos azules vigilan.", "Seus frios olhos azuis vigiam."),
"The Crimson": ("Kızıl", "Багровый", "लाल नकाबपोश", "القرمزي", "El Carmesí", "O Carmesim"),
"A crimson hood, and in it": ("Kızıl bir kukuleta, içinde", "Багровый капюшон, а в нём", "एक लाल टोपी, और उसमें", "قلنسوة قرمزية، وفيها", "Una capucha carmesí y en ella", "Um capuz carmesim e nele"),
"only two white eyes.": ("yalnızca iki beyaz göz.", "лишь два белых глаза.", "बस दो सफ़ेद आँखें।", "عينان بيضاوان فقط.", "solo dos ojos blancos.", "apenas dois olhos brancos."),
"Buy 1,000": ("Al 1.000", "Купить 1 000", "खरीदें 1,000", "اشترِ بـ 1,000", "Comprar 1.000", "Comprar 1.000"),
"Buy 2,500": ("Al 2.500", "Купить 2 500", "खरीदें 2,500", "اشترِ بـ 2,500", "Comprar 2.500", "Comprar 2.500"),
"Buy 5,000": ("Al 5.000", "Купить 5 000", "खरीदें 5,000", "اشترِ بـ 5,000", "Comprar 5.000", "Comprar 5.000"),
"Buy 7,500": ("Al 7.500", "Купить 7 500", "खरीदें 7,500", "اشترِ بـ 7,500", "Comprar 7.500", "Comprar 7.500"),
"Graphics": ("Grafik", "Графика", "ग्राफ़िक्स", "الرسوميات", "Gráficos", "Gráficos"),
"Low": ("Düşük", "Низкая", "कम", "منخفضة", "Baja", "Baixa"),
"Medium": ("Orta", "Средняя", "मध्यम", "متوسطة", "Media", "Média"),
"High": ("Yüksek", "Высокая", "उच्च", "عالية", "Alta", "Alta"),
"Effects": ("Efektler", "Эффекты", "इफ़ेक्ट्स", "المؤثرات", "Efectos", "Efeitos"),
"Music": ("Müzik", "Музыка", "संगीत", "الموسيقى", "Música", "Música"),
"Language": ("Dil", "Язык", "भाषा", "اللغة", "Idioma", "Idioma"),
"Rate us": ("Bizi değerlendir", "Оцените нас", "हमें रेट करें", "قيّمنا", "Valóranos", "Avalie-nos"),
"Privacy": ("Gizlilik", "Конфиденциальность", "गोपनीयता", "الخصوصية", "Privacidad", "Privacidade"),
"Icons by Icons8": ("Simgeler: Icons8", "Значки: Icons8", "आइकन: Icons8", "الأيقونات من Icons8", "Iconos de Icons8", "Ícones por Icons8"),
"Watch an ad": ("Reklam izle", "Посмотреть рекламу", "विज्ञापन देखें", "شاهد إعلانًا", "Ver un anuncio", "Ver um anúncio"),
"Watch a short ad and earn 125 coins.": ("Kısa bir reklam izle, 125 altın kazan.", "Посмотрите короткую рекламу и получите 125 монет.", "एक छोटा विज्ञापन देखें और 125 सिक्के पाएँ।", "شاهد إعلانًا قصيرًا واربح 125 عملة.", "Mira un anuncio corto y gana 125 monedas.", "Assista a um anúncio curto e ganhe 125 moedas."),
"Leave the darkness?": ("Karanlıktan çıkılsın mı?", "Покинуть тьму?", "अंधेरे से बाहर जाएँ?", "هل تغادر الظلام؟", "¿Abandonar la oscuridad?", "Deixar a escuridão?"),
"Stay": ("Kal", "Остаться", "रुकें", "ابقَ", "Quedarse", "Ficar"),
"Choose your language": ("Dilini seç", "Выберите язык", "अपनी भाषा चुनें", "اختر لغتك", "Elige tu idioma", "Escolha seu idioma"),
"Spare batteries are rare. Turn the flashlight off when you can.": ("Yedek pil az bulunur. Fırsat buldukça feneri kapat.", "Запасные батарейки редки. Выключай фонарик, когда можешь.", "अतिरिक्त बैटरियाँ कम मिलती हैं। जब हो सके, टॉर्च बंद करें।", "البطاريات الاحتياطية نادرة. أطفئ المصباح متى استطعت.", "Las pilas de repuesto escasean. Apaga la linterna cuando puedas.", "Pilhas extras são raras. Desligue a lanterna quando puder."),
"It comes for you once you are close. Keep your distance.": ("Yaklaştığında peşine düşer. Mesafeni koru.", "Оно бросается за тобой, когда ты рядом. Держись подальше.", "तुम पास आए तो वह पीछे पड़ जाता है। दूरी बनाए रखो।", "يطاردك حين تقترب منه. حافظ على مسافتك.", "Te persigue en cuanto estás cerca. Mantén la distancia.", "Ele vem atrás de você quando você chega perto. Mantenha distância."),
"In the maze, every key goes to the table before the door will let you go.": ("Labirentte kapı seni bırakmadan önce her anahtar masaya gitmeli.", "В лабиринте каждый ключ должен лечь на стол, прежде чем дверь тебя выпустит.", "भूलभुलैया में, दरवाज़ा तुम्हें जाने दे, उससे पहले हर चाबी मेज़ पर रखनी होगी।", "في المتاهة، كل مفتاح يجب أن يوضع على الطاولة قبل أن يدعك الباب ترحل.", "En el laberinto, cada llave va a la mesa antes de que la puerta te deje salir.", "No labirinto, cada chave vai para a mesa antes que a porta deixe você sair."),
"If you see it, do not stare. Run.": ("Onu görürsen bakakalma. Koş.", "Увидишь его — не смотри. Беги.", "अगर वह दिखे, तो घूरो मत। भागो।", "إن رأيته فلا تحدّق. اهرب.", "Si lo ves, no lo mires fijamente. Corre.", "Se você o vir, não encare. Corra."),
"Loading...": ("Yükleniyor...", "Загрузка...", "लोड हो रहा है...", "جارٍ التحميل...", "Cargando...", "Carregando..."),
"A gift every day. Come back tomorrow for the next one.": ("Her gün bir hediye. Sıradaki için yarın yine gel.", "Подарок каждый день. Возвращайтесь завтра за следующим.", "हर दिन एक तोहफ़ा। अगले के लिए कल फिर आएँ।", "هدية كل يوم. عد غدًا لتحصل على التالية.", "Un regalo cada día. Vuelve mañana por el siguiente.", "Um presente por dia. Volte amanhã para o próximo."),
"Day 1": ("1. gün", "День 1", "दिन 1", "اليوم 1", "Día 1", "Dia 1"),
"Day 2": ("2. gün", "День 2", "दिन 2", "اليوم 2", "Día 2", "Dia 2"),
"Day 3": ("3. gün", "День 3", "दिन 3", "اليوم 3", "Día 3", "Dia 3"),
"Day 4": ("4. gün", "День 4", "दिन 4", "اليوم 4", "Día 4", "Dia 4"),
"Day 5": ("5. gün", "День 5", "दिन 5", "اليوم 5", "Día 5", "Dia 5"),
"Day 6": ("6. gün", "День 6", "दिन 6", "اليوم 6", "Día 6", "Dia 6"),
"Day 7": ("7. gün", "День 7", "दिन 7", "اليوم 7", "Día 7", "Dia 7"),
"Every day": ("Her gün", "Каждый день", "हर दिन", "كل يوم", "Cada día", "Todo dia"),
"250 coins": ("250 altın", "250 монет", "250 सिक्के", "250 عملة", "250 monedas", "250 moedas"),
"500 coins": ("500 altın", "500 монет", "500 सिक्के", "500 عملة", "500 monedas", "500 moedas"),
"1,000 coins": ("1.000 altın", "1 000 монет", "1,000 सिक्के", "1,000 عملة", "1.000 monedas", "1.000 moedas"),
"2,500 coins": ("2.500 altın", "2 500 монет", "2,500 सिक्के", "2,500 عملة", "2.500 monedas", "2.500 moedas"),
"Hospital": ("Hastane", "Больница", "अस्पताल", "المستشفى", "Hospital", "Hospital"),
"Claim": ("Al", "Забрать", "लें", "استلم", "Reclamar", "Resgatar"),
"You received": ("Kazandın", "Вы получили", "आपको मिला", "لقد حصلت على", "Has recibido", "Você recebeu"),
"Visit our pages: 20 coins for each, once.": ("Sayfalarımızı ziyaret et: her biri için bir kez 20 altın.", "Зайдите на наши страницы: по 20 монет за каждую, один раз.", "हमारे पेज देखें: हर एक के लिए एक बार 20 सिक्के।", "زر صفحاتنا: 20 عملة لكل صفحة، مرة واحدة.", "Visita nuestras páginas: 20 monedas por cada una, una vez.", "Visite nossas páginas: 20 moedas por cada uma, uma vez."),
"Like our page on Facebook": ("Facebook sayfamızı beğen", "Поставьте лайк нашей странице в Facebook", "Facebook पर हमारा पेज लाइक करें", "أعجب بصفحتنا على فيسبوك", "Dale me gusta a nuestra página de Facebook", "Curta nossa página no Facebook"),
"Watch our YouTube channel": ("YouTube kanalımızı izle", "Смотрите наш канал на YouTube", "हमारा YouTube चैनल देखें", "شاهد قناتنا على يوتيوب", "Mira nuestro canal de YouTube", "Assista ao nosso canal no YouTube"),
"More of our games on Google Play": ("Google Play'de diğer oyunlarımız", "Другие наши игры в Google Play", "Google Play पर हमारे और गेम", "المزيد من ألعابنا على Google Play", "Más juegos nuestros en Google Play", "Mais jogos nossos no Google Play"),
"Join us on Discord": ("Discord'da bize katıl", "Присоединяйтесь к нам в Discord", "Discord पर हमसे जुड़ें", "انضم إلينا على ديسكورد", "Únete a nosotros en Discord", "Junte-se a nós no Discord"),
# The settings' controls and display page.
"Controls >": ("Kontroller >", "Управление >", "नियंत्रण >", "التحكم >", "Controles >", "Controles >"),
"Controls and display": ("Kontroller ve ekran", "Управление и экран", "नियंत्रण और डिस्प्ले", "التحكم والعرض", "Controles y pantalla", "Controles e tela"),
"Brightness": ("Parlaklık", "Яркость", "चमक", "السطوع", "Brillo", "Brilho"),
"Set the brightness so that the figure is barely visible": ("Parlaklığı, şekil zar zor görünecek gibi ayarla", "Настройте яркость так, чтобы фигура была едва видна", "चमक ऐसे रखें कि आकृति मुश्किल से दिखे", "اضبط السطوع بحيث يكاد الشكل لا يُرى", "Ajusta el brillo para que la figura apenas se vea", "Ajuste o brilho para que a figura mal apareça"),
"Done": ("Tamam", "Готово", "हो गया", "تم", "Listo", "Pronto"),
"Field of view": ("Görüş alanı", "Поле зрения", "दृष्टि क्षेत्र", "مجال الرؤية", "Campo de visión", "Campo de visão"),
"Look sensitivity": ("Bakış hassasiyeti", "Чувствительность обзора", "देखने की संवेदनशीलता", "حساسية النظر", "Sensibilidad de la vista", "Sensibilidade da visão"),
}

T["Watch a short ad and earn coins."] = ("Kısa bir reklam izle, altın kazan.", "Посмотрите короткую рекламу и получите монеты.", "एक छोटा विज्ञापन देखें और सिक्के पाएँ।", "شاهد إعلانًا قصيرًا واربح عملات.", "Mira un anuncio corto y gana monedas.", "Assista a um anúncio curto e ganhe moedas.")
T["Watch an ad: play once"] = ("Reklam izle: bir kez oyna", "Посмотреть рекламу: сыграть один раз", "विज्ञापन देखें: एक बार खेलें", "شاهد إعلانًا: العب مرة واحدة", "Mira un anuncio: juega una vez", "Assista a um anúncio: jogue uma vez")
T["+125 coins"] = ("+125 altın", "+125 монет", "+125 सिक्के", "+125 عملة", "+125 monedas", "+125 moedas")
T["+50 coins"] = ("+50 altın", "+50 монет", "+50 सिक्के", "+50 عملة", "+50 monedas", "+50 moedas")

# Captions (prefabs/hud.json, Captions): "%s" is where the sound is, one of the five places
# after them. gen_captions.py writes the lists from these rows.
T["[Footsteps %s]"] = ("[%s ayak sesleri]", "[Шаги %s]", "[%s कदमों की आहट]", "[خطوات %s]", "[Pasos %s]", "[Passos %s]")
T["[Creature breathing %s]"] = ("[%s yaratık soluyor]", "[Дыхание существа %s]", "[%s जीव की साँसें]", "[تنفّس المخلوق %s]", "[Respiración de la criatura %s]", "[Respiração da criatura %s]")
T["[Creature screams %s]"] = ("[%s yaratık çığlık atıyor]", "[Крик существа %s]", "[%s जीव की चीख]", "[صرخة المخلوق %s]", "[Grito de la criatura %s]", "[Grito da criatura %s]")
T["[Door creaks %s]"] = ("[%s kapı gıcırdıyor]", "[Скрип двери %s]", "[%s दरवाज़े की चरमराहट]", "[صرير باب %s]", "[Chirrido de puerta %s]", "[Porta rangendo %s]")
T["[Door opens %s]"] = ("[%s kapı açılıyor]", "[Открывается дверь %s]", "[%s दरवाज़ा खुल रहा है]", "[باب يُفتح %s]", "[Se abre una puerta %s]", "[Uma porta se abre %s]")
T["[A sudden shriek]"] = ("[Ani bir çığlık]", "[Внезапный визг]", "[अचानक एक चीख]", "[صرخة مفاجئة]", "[Un chillido repentino]", "[Um guincho repentino]")
T["[Chase music: it is hunting you]"] = ("[Kovalama müziği: seni avlıyor]", "[Музыка погони: оно охотится за тобой]", "[पीछा करने का संगीत: वह तुम्हारा शिकार कर रहा है]", "[موسيقى المطاردة: إنه يطاردك]", "[Música de persecución: te está cazando]", "[Música de perseguição: ele está caçando você]")
T["ahead"] = ("önünde", "впереди", "आगे", "أمامك", "delante", "à frente")
T["behind you"] = ("arkanda", "за спиной", "तुम्हारे पीछे", "خلفك", "detrás de ti", "atrás de você")
T["to your left"] = ("solunda", "слева", "तुम्हारे बाईं ओर", "على يسارك", "a tu izquierda", "à sua esquerda")
T["to your right"] = ("sağında", "справа", "तुम्हारे दाईं ओर", "على يمينك", "a tu derecha", "à sua direita")
T["nearby"] = ("yakında", "рядом", "पास में", "بالقرب منك", "cerca", "por perto")

# The maze's own texts.
T["Find the 7 keys and the broom, bring them to the table, and get out."] = ("7 anahtarı ve süpürgeyi bul, masaya getir ve dışarı çık.", "Найди 7 ключей и метлу, принеси их к столу и выберись.", "7 चाबियाँ और झाड़ू ढूँढो, उन्हें मेज़ पर लाओ और बाहर निकलो।", "اعثر على المفاتيح السبعة والمكنسة، وأحضرها إلى الطاولة، ثم اخرج.", "Encuentra las 7 llaves y la escoba, llévalas a la mesa y sal.", "Encontre as 7 chaves e a vassoura, leve-as até a mesa e saia.")
T["Deliver 7 keys and the broom to the table first!"] = ("Önce 7 anahtarı ve süpürgeyi masaya bırak!", "Сначала отнеси на стол 7 ключей и метлу!", "पहले 7 चाबियाँ और झाड़ू मेज़ पर पहुँचाओ!", "سلّم المفاتيح السبعة والمكنسة إلى الطاولة أولًا!", "¡Primero lleva a la mesa las 7 llaves y la escoba!", "Primeiro entregue as 7 chaves e a vassoura na mesa!")
T["Vases:"] = ("Vazolar:", "Вазы:", "फूलदान:", "المزهريات:", "Jarrones:", "Vasos:")
T["Broom:"] = ("Süpürge:", "Метла:", "झाड़ू:", "المكنسة:", "Escoba:", "Vassoura:")
