object F_dept_info: TF_dept_info
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = '外协加工信息'
  ClientHeight = 400
  ClientWidth = 560
  Color = clBtnFace
  OldCreateOrder = False
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 12
  object Label0: TLabel
    Left = 8
    Top = 8
    Width = 150
    Height = 12
    Caption = '注：请准确填写此处信息'
  end
  object QorPageControl1: TQorPageControl
    Left = 8
    Top = 28
    Width = 544
    Height = 330
    ActivePage = TabSheet1
    TabIndex = 0
    TabOrder = 0
    object TabSheet1: TQorTabSheet
      Caption = '外协公司信息'
      object DBGridWub1: TDBGridWub
        Left = 8
        Top = 8
        Width = 200
        Height = 250
        DataSource = DataModule1.DataSource7
        Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgConfirmDelete, dgCancelOnExit]
        TabOrder = 0
        Columns = <
          item
          FieldName = '加工单位'
          Width = 150
          end>
      end
      object Label1: TLabel
        Left = 224
        Top = 20
        Width = 60
        Height = 12
        Caption = '单位名称：'
      end
      object DBEditWub1: TDBEditWub
        Left = 300
        Top = 16
        Width = 200
        Height = 20
        Color = clScrollBar
        DataField = '加工单位'
        DataSource = DataModule1.DataSource7
        ReadOnly = True
        TabOrder = 1
      end
      object Label2: TLabel
        Left = 224
        Top = 56
        Width = 48
        Height = 12
        Caption = '联系人：'
      end
      object DBEditWub2: TDBEditWub
        Left = 300
        Top = 52
        Width = 200
        Height = 20
        Color = clScrollBar
        DataField = '联系人'
        DataSource = DataModule1.DataSource7
        ReadOnly = True
        TabOrder = 2
      end
      object Label3: TLabel
        Left = 224
        Top = 92
        Width = 36
        Height = 12
        Caption = '电话：'
      end
      object DBEditWub3: TDBEditWub
        Left = 300
        Top = 88
        Width = 200
        Height = 20
        Color = clScrollBar
        DataField = '电话'
        DataSource = DataModule1.DataSource7
        ReadOnly = True
        TabOrder = 3
      end
      object Label4: TLabel
        Left = 224
        Top = 128
        Width = 72
        Height = 12
        Caption = '身份证ID：'
      end
      object DBEditWub4: TDBEditWub
        Left = 300
        Top = 124
        Width = 200
        Height = 20
        Color = clScrollBar
        DataField = '身份证ID'
        DataSource = DataModule1.DataSource7
        ReadOnly = True
        TabOrder = 4
      end
      object BitBtn4: TBitBtn
        Left = 224
        Top = 268
        Width = 75
        Height = 25
        Caption = '增加'
        TabOrder = 5
        OnClick = BitBtn4Click
      end
      object BitBtn5: TBitBtn
        Left = 304
        Top = 268
        Width = 75
        Height = 25
        Caption = '编辑'
        TabOrder = 6
        OnClick = BitBtn5Click
      end
      object BitBtn6: TBitBtn
        Left = 384
        Top = 268
        Width = 75
        Height = 25
        Caption = '删除'
        TabOrder = 7
        OnClick = BitBtn6Click
      end
      object BitBtn7: TBitBtn
        Left = 464
        Top = 268
        Width = 75
        Height = 25
        Caption = '保存'
        TabOrder = 8
        OnClick = BitBtn7Click
      end
    end
    object TabSheet2: TQorTabSheet
      Caption = '加工内容'
      object DBGridWub2: TDBGridWub
        Left = 8
        Top = 8
        Width = 200
        Height = 250
        DataSource = DataModule1.DataSource8
        Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgConfirmDelete, dgCancelOnExit]
        TabOrder = 0
        Columns = <
          item
          FieldName = '加工内容'
          Width = 150
          end>
      end
      object Label5: TLabel
        Left = 224
        Top = 20
        Width = 60
        Height = 12
        Caption = '加工内容：'
      end
      object DBEditWub5: TDBEditWub
        Left = 300
        Top = 16
        Width = 200
        Height = 20
        Color = clScrollBar
        DataField = '加工内容'
        DataSource = DataModule1.DataSource8
        ReadOnly = True
        TabOrder = 1
      end
      object BitBtn8: TBitBtn
        Left = 224
        Top = 268
        Width = 75
        Height = 25
        Caption = '增加'
        TabOrder = 2
        OnClick = BitBtn8Click
      end
      object BitBtn9: TBitBtn
        Left = 304
        Top = 268
        Width = 75
        Height = 25
        Caption = '编辑'
        TabOrder = 3
        OnClick = BitBtn9Click
      end
      object BitBtn10: TBitBtn
        Left = 384
        Top = 268
        Width = 75
        Height = 25
        Caption = '删除'
        TabOrder = 4
        OnClick = BitBtn10Click
      end
      object BitBtn11: TBitBtn
        Left = 464
        Top = 268
        Width = 75
        Height = 25
        Caption = '保存'
        TabOrder = 5
        OnClick = BitBtn11Click
      end
    end
    object TabSheet3: TQorTabSheet
      Caption = '项目预设'
      object DBGridWub3: TDBGridWub
        Left = 8
        Top = 8
        Width = 200
        Height = 250
        DataSource = DataModule1.DataSource9
        Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgConfirmDelete, dgCancelOnExit]
        TabOrder = 0
        Columns = <
          item
          FieldName = '项目名称'
          Width = 150
          end>
      end
      object Label6: TLabel
        Left = 224
        Top = 20
        Width = 60
        Height = 12
        Caption = '项目名称：'
      end
      object DBEditWub6: TDBEditWub
        Left = 300
        Top = 16
        Width = 200
        Height = 20
        Color = clScrollBar
        DataField = '项目名称'
        DataSource = DataModule1.DataSource9
        ReadOnly = True
        TabOrder = 1
      end
      object BitBtn12: TBitBtn
        Left = 224
        Top = 268
        Width = 75
        Height = 25
        Caption = '增加'
        TabOrder = 2
        OnClick = BitBtn12Click
      end
      object BitBtn13: TBitBtn
        Left = 304
        Top = 268
        Width = 75
        Height = 25
        Caption = '编辑'
        TabOrder = 3
        OnClick = BitBtn13Click
      end
      object BitBtn14: TBitBtn
        Left = 384
        Top = 268
        Width = 75
        Height = 25
        Caption = '删除'
        TabOrder = 4
        OnClick = BitBtn14Click
      end
      object BitBtn15: TBitBtn
        Left = 464
        Top = 268
        Width = 75
        Height = 25
        Caption = '保存'
        TabOrder = 5
        OnClick = BitBtn15Click
      end
    end
    object TabSheet4: TQorTabSheet
      Caption = '使用单位信息'
      object DBGridWub4: TDBGridWub
        Left = 8
        Top = 8
        Width = 200
        Height = 250
        DataSource = DataModule1.DataSource11
        Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect]
        TabOrder = 0
        Columns = <
          item
          FieldName = 'companyname'
          ReadOnly = True
          Title.Caption = '单位名称'
          Width = 150
          end>
      end
      object Label7: TLabel
        Left = 224
        Top = 20
        Width = 60
        Height = 12
        Caption = '单位名称：'
      end
      object DBEditWub7: TDBEditWub
        Left = 300
        Top = 16
        Width = 200
        Height = 20
        Color = clScrollBar
        DataField = 'companyname'
        DataSource = DataModule1.DataSource11
        ReadOnly = True
        TabOrder = 1
      end
      object Label8: TLabel
        Left = 224
        Top = 56
        Width = 36
        Height = 12
        Caption = '电话：'
      end
      object DBEditWub8: TDBEditWub
        Left = 300
        Top = 52
        Width = 200
        Height = 20
        Color = clScrollBar
        DataField = 'companytel'
        DataSource = DataModule1.DataSource11
        ReadOnly = True
        TabOrder = 2
      end
      object Label9: TLabel
        Left = 224
        Top = 92
        Width = 36
        Height = 12
        Caption = '传真：'
      end
      object DBEditWub9: TDBEditWub
        Left = 300
        Top = 88
        Width = 200
        Height = 20
        Color = clScrollBar
        DataField = 'companyfax'
        DataSource = DataModule1.DataSource11
        ReadOnly = True
        TabOrder = 3
      end
      object Label10: TLabel
        Left = 224
        Top = 128
        Width = 60
        Height = 12
        Caption = '单位地址：'
      end
      object DBEditWub10: TDBEditWub
        Left = 300
        Top = 124
        Width = 200
        Height = 20
        Color = clScrollBar
        DataField = 'companyaddress'
        DataSource = DataModule1.DataSource11
        ReadOnly = True
        TabOrder = 4
      end
      object BitBtn2: TBitBtn
        Left = 224
        Top = 268
        Width = 75
        Height = 25
        Caption = '编辑'
        TabOrder = 5
        OnClick = BitBtn2Click
      end
      object BitBtn3: TBitBtn
        Left = 304
        Top = 268
        Width = 75
        Height = 25
        Caption = '保存'
        TabOrder = 6
        OnClick = BitBtn3Click
      end
    end
  end
  object BitBtn1: TBitBtn
    Left = 240
    Top = 366
    Width = 80
    Height = 25
    Caption = '退    出'
    TabOrder = 1
    OnClick = BitBtn1Click
  end
end
